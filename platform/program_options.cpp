#include "platform/program_options.h"

#include <QSettings>
#include <algorithm>
#include <functional>

#include "core/errors.h"
#include "core/recent_files.h"

namespace velaris {
namespace {

QString FileOf(const std::filesystem::path& programDir) {
    return QString::fromStdString((programDir / kProgramOptionsFile).string());
}

// QSettings writes through a temporary file renamed over the old one, and writes only the keys
// set here: another copy's keys stay as it left them.
void Write(const std::filesystem::path& programDir, const std::function<void(QSettings&)>& set) {
    QSettings ini(FileOf(programDir), QSettings::IniFormat);
    set(ini);
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        ThrowFileError("Не удалось записать файл", programDir / kProgramOptionsFile,
                       "нет доступа или диск полон");
    }
}

}  // namespace

ProgramOptions ReadProgramOptions(const std::filesystem::path& programDir) {
    const QSettings ini(FileOf(programDir), QSettings::IniFormat);
    ProgramOptions options;
    options.rankByUse = ini.value("completion/ranked", options.rankByUse).toBool();
    options.learnFromTyping = ini.value("completion/learn", options.learnFromTyping).toBool();
    return options;
}

void WriteProgramOptions(const std::filesystem::path& programDir, const ProgramOptions& options) {
    Write(programDir, [&](QSettings& ini) {
        ini.setValue("completion/ranked", options.rankByUse);
        ini.setValue("completion/learn", options.learnFromTyping);
    });
}

std::vector<std::string> ReadRecentFiles(const std::filesystem::path& programDir) {
    const QSettings ini(FileOf(programDir), QSettings::IniFormat);
    std::vector<std::string> files;
    for (const QString& file : ini.value("recent/files").toStringList()) {
        // A list made elsewhere may be of any length: the menu shows eight, each once.
        if (files.size() == kRecentFiles) break;
        const std::string path = file.toStdString();
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) {
            files.push_back(path);
        }
    }
    return files;
}

void WriteRecentFiles(const std::filesystem::path& programDir,
                      const std::vector<std::string>& files) {
    QStringList list;
    for (const std::string& file : files) list << QString::fromStdString(file);
    Write(programDir, [&](QSettings& ini) { ini.setValue("recent/files", list); });
}

QByteArray ReadWindowGeometry(const std::filesystem::path& programDir) {
    return QSettings(FileOf(programDir), QSettings::IniFormat)
        .value("window/geometry")
        .toByteArray();
}

void WriteWindowGeometry(const std::filesystem::path& programDir, const QByteArray& geometry) {
    Write(programDir, [&](QSettings& ini) { ini.setValue("window/geometry", geometry); });
}

}  // namespace velaris
