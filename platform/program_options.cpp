#include "platform/program_options.h"

#include <QSettings>

#include "core/errors.h"

namespace velaris {
namespace {

QString FileOf(const std::filesystem::path& programDir) {
    return QString::fromStdString((programDir / kProgramOptionsFile).string());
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
    // QSettings writes through a temporary file renamed over the old one.
    QSettings ini(FileOf(programDir), QSettings::IniFormat);
    ini.setValue("completion/ranked", options.rankByUse);
    ini.setValue("completion/learn", options.learnFromTyping);
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        ThrowFileError("Не удалось записать файл", programDir / kProgramOptionsFile,
                       "нет доступа или диск полон");
    }
}

}  // namespace velaris
