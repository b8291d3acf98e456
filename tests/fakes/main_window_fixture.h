#pragma once
// The main window in a temporary program folder, its dialogs answered by a script, and keys as
// the window system delivers them. Widget test classes inherit it beside QObject.

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "editor/t_form1.h"
#include "tests/fakes/recording_desktop.h"
#include "tests/fakes/scripted_dialogs.h"
#include "tests/fakes/wav_image.h"

namespace velaris {

class MainWindowFixture {
  protected:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<RecordingDesktop> desktop_;
    std::unique_ptr<TForm1> form_;
    std::filesystem::path englishWords_ = kEnglishWordsFile;  // the layout fix's English list
    std::filesystem::path spellingFolder_ = kSpellingFolder;  // the spelling dictionaries

    void SetUpWindowFixture() {
        dir_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        desktop_ = std::make_unique<RecordingDesktop>();
    }
    void TearDownWindowFixture() {
        form_.reset();
        dir_.reset();
    }

    QString Path(const char* relative) { return dir_->filePath(QString::fromUtf8(relative)); }
    std::filesystem::path Dir() { return dir_->path().toStdString(); }
    QPlainTextEdit* Memo() { return form_->findChild<QPlainTextEdit*>("Memo1"); }
    QString Text() { return Memo()->toPlainText(); }

    // A WAV image that plays `tag`'s bytes as its sound (16-bit mono, 8 kHz): tests tell which
    // file a key played by it.
    static std::string TaggedWav(const std::string& tag) { return testing::WavImage(tag, 8000); }

    static void WriteBytes(const QString& path, const std::string& bytes) {
        std::filesystem::create_directories(
            std::filesystem::path(path.toStdString()).parent_path());
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    }

    // Settings with dictionary mode as given and a catalogue of two dictionaries, the first the
    // default one holding `words` (UTF-8, written in code page 1251).
    void PrepareDictionary(bool modeOn, const std::string& words) {
        ProgramSettings settings = DefaultSettings();
        settings[kClovar].Value = modeOn ? "1" : "0";
        WriteSettings(Dir(), settings);
        WriteBytes(Path("словари/config.ini"),
                   Cp("0|Общий|словари\\Общий.txt|1|\r\n1|Второй|словари\\Второй.txt|0|\r\n"));
        WriteBytes(Path("словари/Общий.txt"), Cp(words));
        WriteBytes(Path("словари/Второй.txt"), Cp("яблоко\r\n"));
    }

    void StartWindow() {
        form_ = std::make_unique<TForm1>(Dir(), *dialogs_, *desktop_, englishWords_,
                                         spellingFolder_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        Memo()->setFocus();
    }

    // Press and release, each to the widget that has the focus at that moment.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    // One key per character (QTest's own typing knows ASCII only): a Cyrillic key carries its
    // upper-case code as Qt does, a character outside the basic plane comes with no key.
    void Type(const QString& text) {
        for (const char32_t u : text.toUcs4()) {
            const QString c = QString::fromUcs4(&u, 1);
            const int key = c == " "        ? int(Qt::Key_Space)
                            : c.size() == 1 ? c[0].toUpper().unicode()
                                            : 0;
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Memo();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, c);
            QApplication::sendEvent(target, &release);
        }
    }
    void Type(const char* utf8) { Type(QString::fromUtf8(utf8)); }
};

}  // namespace velaris
