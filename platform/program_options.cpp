#include "platform/program_options.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/files/file_io.h"
#include "core/files/file_stamp.h"
#include "core/files/recent_files.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

std::filesystem::path FileOf(const std::filesystem::path& programDir) {
    return programDir / kProgramOptionsFile;
}

// What QSettings makes of a text of the file, parsed from a copy in a temporary folder. The file
// itself is read and written by the program's own file functions: QSettings keeps no picture of
// it that could go stale, and a failure names its real cause.
class ParsedCopy {
  public:
    // `text`: the file's bytes; nullopt for no file.
    explicit ParsedCopy(const std::optional<std::string>& text) {
        if (!scratch_.isValid()) return;
        const QString copy = scratch_.filePath(kProgramOptionsFile);
        if (text) {
            QFile out(copy);
            const auto size = static_cast<qint64>(text->size());
            if (!out.open(QIODevice::WriteOnly) || out.write(text->data(), size) != size ||
                !out.flush()) {
                return;
            }
        }
        ini_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
        // QSettings parses a section only when one of its keys is asked for: all of them now.
        ini_->allKeys();
    }

    // Whether the copy could be made in the temporary folder.
    bool Made() const { return ini_ != nullptr; }
    bool Readable() const { return ini_ && ini_->status() == QSettings::NoError; }
    QSettings& Ini() { return *ini_; }

    // The text with the changes made through Ini(), or nullopt when the temporary folder failed.
    std::optional<std::string> Text() {
        if (!ini_) return std::nullopt;
        ini_->sync();
        QFile in(ini_->fileName());
        if (ini_->status() != QSettings::NoError || !in.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return in.readAll().toStdString();
    }

    std::string Trouble() const {
        if (!scratch_.isValid()) {
            return "не удалось создать временную папку: " + scratch_.errorString().toStdString();
        }
        return "не удалось подготовить его во временной папке «" + scratch_.path().toStdString() +
               "»";
    }

  private:
    QTemporaryDir scratch_;
    std::unique_ptr<QSettings> ini_;
};

// The settings to read a value from; none when there is no file or one that cannot be read (the
// start said so and set it aside). Without a temporary folder the file is parsed where it lies.
class OptionsFile {
  public:
    explicit OptionsFile(const std::filesystem::path& programDir) {
        const std::filesystem::path file = FileOf(programDir);
        std::optional<std::string> text;
        try {
            text = ReadFileIfExists(file);
        } catch (const FileError&) {
            return;
        }
        if (!text) return;
        copy_.emplace(text);
        if (!copy_->Made()) {
            direct_ = std::make_unique<QSettings>(QString::fromStdString(file.string()),
                                                  QSettings::IniFormat);
            direct_->allKeys();
        }
    }
    QSettings* Ini() {
        if (direct_) return direct_->status() == QSettings::NoError ? direct_.get() : nullptr;
        return copy_ && copy_->Readable() ? &copy_->Ini() : nullptr;
    }

  private:
    std::optional<ParsedCopy> copy_;
    std::unique_ptr<QSettings> direct_;
};

// Only the keys set here change: the text is made from the file as it is just before the
// rename, so another copy's keys stay as it left them.
void Write(const std::filesystem::path& programDir, const std::function<void(QSettings&)>& set) {
    const std::filesystem::path file = FileOf(programDir);
    ReplaceMerging(file, FileStamp{file}, [&](const std::optional<std::string>& now, bool) {
        ParsedCopy parsed(now);
        std::optional<std::string> text;
        if (parsed.Made() && !parsed.Readable()) {
            // Unreadable since the start looked at it: set aside as there, and written afresh.
            SetAsideAsBad(file);
            ParsedCopy fresh(std::nullopt);
            if (fresh.Made()) set(fresh.Ini());
            text = fresh.Text();
            if (!text) ThrowFileError("Не удалось записать файл", file, fresh.Trouble());
        } else {
            if (parsed.Made()) set(parsed.Ini());
            text = parsed.Text();
            if (!text) ThrowFileError("Не удалось записать файл", file, parsed.Trouble());
        }
        return std::move(*text);
    });
}

}  // namespace

std::optional<std::string> SetAsideUnreadableOptions(const std::filesystem::path& programDir) {
    const std::filesystem::path file = FileOf(programDir);
    std::string why;
    try {
        const std::optional<std::string> text = ReadFileIfExists(file);
        if (!text) return std::nullopt;
        const ParsedCopy parsed(text);
        if (!parsed.Made() || parsed.Readable()) return std::nullopt;
    } catch (const FileError& e) {
        why = std::string(" (") + e.what() + ")";
    }
    const std::optional<std::filesystem::path> aside = SetAsideAsBad(file);
    return "Файл настроек «" + file.filename().string() + "» не прочитан" + why +
           (aside ? " и отложен как «" + aside->filename().string() + "»"
                  : "; отложить его не удалось, он будет заменён при сохранении") +
           ": действуют настройки по умолчанию";
}

ProgramOptions ReadProgramOptions(const std::filesystem::path& programDir) {
    ProgramOptions options;
    OptionsFile file(programDir);
    QSettings* ini = file.Ini();
    if (!ini) return options;
    options.rankByUse = ini->value("completion/ranked", options.rankByUse).toBool();
    options.learnFromTyping = ini->value("completion/learn", options.learnFromTyping).toBool();
    options.typographic = ini->value("typing/typographic", options.typographic).toBool();
    // Kept as written: a name that is no key's takes no word, and the start goes on.
    options.takeFirstKey =
        ini->value("keys/takeFirst", QString::fromStdString(options.takeFirstKey))
            .toString()
            .toStdString();
    options.rowDigits = ini->value("completion/digits", options.rowDigits).toBool();
    options.endingInLine = ini->value("completion/ending", options.endingInLine).toBool();
    options.layoutFix = ini->value("typing/layoutFix", options.layoutFix).toBool();
    options.switchLayoutKey =
        ini->value("keys/switchLayout", QString::fromStdString(options.switchLayoutKey))
            .toString()
            .toStdString();
    options.spelling = ini->value("spelling/check", options.spelling).toBool();
    return options;
}

void WriteProgramOptions(const std::filesystem::path& programDir, const ProgramOptions& options) {
    Write(programDir, [&](QSettings& ini) {
        ini.setValue("completion/ranked", options.rankByUse);
        ini.setValue("completion/learn", options.learnFromTyping);
        ini.setValue("typing/typographic", options.typographic);
        ini.setValue("keys/takeFirst", QString::fromStdString(options.takeFirstKey));
        ini.setValue("completion/digits", options.rowDigits);
        ini.setValue("completion/ending", options.endingInLine);
        ini.setValue("typing/layoutFix", options.layoutFix);
        ini.setValue("keys/switchLayout", QString::fromStdString(options.switchLayoutKey));
        ini.setValue("spelling/check", options.spelling);
    });
}

std::vector<std::string> ReadRecentFiles(const std::filesystem::path& programDir) {
    std::vector<std::string> files;
    OptionsFile options(programDir);
    QSettings* ini = options.Ini();
    if (!ini) return files;
    for (const QString& file : ini->value("recent/files").toStringList()) {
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
    OptionsFile options(programDir);
    QSettings* ini = options.Ini();
    return ini ? ini->value("window/geometry").toByteArray() : QByteArray();
}

void WriteWindowGeometry(const std::filesystem::path& programDir, const QByteArray& geometry) {
    Write(programDir, [&](QSettings& ini) { ini.setValue("window/geometry", geometry); });
}

}  // namespace velaris
