// A long typing session in the real main window, on the offscreen platform:
//
//   soak <keystrokes> <word file in code page 1251> <text in UTF-8>
//
// A script with a fixed seed types the text key by key in dictionary mode, and at random points
// takes a word from the popup, adds the typed word with the add-word key, switches dictionary
// mode off and on, chooses the other dictionary, and clicks the letter's on-screen key instead
// of typing it; autosave writes the document every 3 seconds. At the end the document is saved
// and the program closed. Then:
//  - the document file holds the window's text, and its letters are the letters the script
//    typed or took from the popup (an account kept by the script itself);
//  - each dictionary file holds its words and exactly the words the script added to it;
//  - a second window given the same script without autosave ends with the same files;
//  - the memory in use grew by less than the bound below from the first tenth of the run on.
// Prints the figures and "SOAK OK", or what failed and exits with 1.

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of bytes the program holds (its header is not installed with GCC).
extern "C" unsigned long __sanitizer_get_current_allocated_bytes();
#endif

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "core/files/document_file.h"
#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "editor/completion_popup.h"
#include "editor/t_form1.h"
#include "platform/application.h"
#include "platform/text_codec.h"
#include "tests/fakes/recording_desktop.h"
#include "tests/fakes/scripted_dialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace velaris;

// Growth allowed after the first tenth, in memory held from the allocator: the text area keeps
// every edit for Undo and the document grows (measured: well under 100 bytes a keystroke), and
// the allocator's counts move by a few megabytes between two moments. A leak of a small object a
// keystroke (a few hundred bytes with the sanitizer's redzones) crosses the bound.
constexpr double kFixedMarginMb = 8;
constexpr double kBytesPerKeystroke = 300;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Memory the program holds from the allocator (what the sanitizer's allocator or glibc's counts
// as allocated), less the active word list, whose size follows the dictionary chosen.
double InUseMb(TForm1& form) {
#if defined(__SANITIZE_ADDRESS__)
    double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = ::mallinfo2();
    double bytes = static_cast<double>(info.uordblks + info.hblkhd);
#endif
    const auto& words = form.State().WordList;
    if (words) bytes -= static_cast<double>(words->MemoryBytes());
    return bytes / 1048576.0;
}

std::set<std::string> Lines(const std::string& bytes) {
    std::set<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) lines.insert(bytes.substr(start, end - start));
        start = bytes.find_first_not_of("\r\n", end);
        if (start == std::string::npos) break;
    }
    return lines;
}

QString LettersOf(const QString& text) {
    QString letters;
    for (const QChar c : text) {
        if (c.isLetter()) letters += c.toLower();
    }
    return letters;
}

bool IsCyrillic(QChar c) {
    return (c.unicode() >= 0x410 && c.unicode() <= 0x44F) || c == QChar(0x401) || c == QChar(0x451);
}

struct Outcome {
    std::string document;            // the saved file's bytes
    std::string dictionaries[2];     // the word files' bytes after the close
    QString letters;                 // the letters the script typed or took
    std::set<std::string> added[2];  // the words the add-word key gave each dictionary
    int keystrokes = 0;
    int taken = 0, addedCount = 0, toggles = 0, choices = 0, clicks = 0;
    double seconds = 0, mbAtTenth = 0, mbAtEnd = 0;
};

class Session {
  public:
    Session(const fs::path& wordFile, bool autosave) : autosave_(autosave) {
        if (!folder_.isValid()) throw std::runtime_error("cannot make a temporary folder");
        dir_ = folder_.path().toStdString();
        ProgramSettings settings = DefaultSettings();
        settings[kClovar].Value = "1";
        settings[kVirtualKLABA].Value = "1";
        settings[kZbykKLABA].Value = "0";
        WriteSettings(dir_, settings);
        fs::create_directories(dir_ / "словари");
        std::ofstream(dir_ / "словари" / "config.ini", std::ios::binary)
            << Cp("0|Русский|словари\\Русский.txt|1|\r\n1|Второй|словари\\Второй.txt|0|\r\n");
        fs::copy_file(wordFile, dir_ / "словари" / "Русский.txt");
        std::ofstream(dir_ / "словари" / "Второй.txt", std::ios::binary)
            << Cp("привет\r\nпока\r\nслово\r\n");
        originals_[0] = Lines(ReadBytes(dir_ / "словари" / "Русский.txt"));
        originals_[1] = Lines(ReadBytes(dir_ / "словари" / "Второй.txt"));

        form_ = std::make_unique<TForm1>(dir_, dialogs_, desktop_);
        static_cast<Application*>(QCoreApplication::instance())->SetDialogs(&dialogs_);
        form_->show();
        form_->activateWindow();
        memo_ = form_->findChild<QPlainTextEdit*>("Memo1");
        memo_->setFocus();
        QApplication::processEvents();
        // The document gets its file first, so autosave writes there.
        dialogs_.AnswerSaveFile(QString::fromStdString((dir_ / "документ.txt").string()));
        form_->N5Click();
        if (autosave_) {
            auto* timer = form_->findChild<QTimer*>("TimerSave");
            timer->setInterval(3000);
            timer->start();
        }
    }

    const std::set<std::string>& Original(int i) const { return originals_[i]; }

    Outcome Run(const QString& text, int keystrokes, std::uint32_t seed) {
        Outcome out;
        std::mt19937 random(seed);
        auto chance = [&](int percent) { return static_cast<int>(random() % 1000) < percent; };
        QString word;             // letters of the current word as typed so far
        bool afterBlank = false;  // the current word began after a blank
        QChar previous = ' ';
        int active = 0;
        bool modeOn = true;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        for (qsizetype i = 0; out.keystrokes < keystrokes; i = (i + 1) % text.size()) {
            if (out.keystrokes == keystrokes / 10) out.mbAtTenth = InUseMb(*form_);
            QChar c = text[i];
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            if (c == '\n') {  // the text's lines stay lines: Enter
                Key(Qt::Key_Return);
                ++out.keystrokes;
                word.clear();
                previous = ' ';
                continue;
            }
            const bool letter = IsCyrillic(c);
            // Russian letters, blanks, digits and signs of ASCII: what the rules work on.
            if (!letter && (c.isLetter() || c.unicode() > 0x7E)) continue;
            // At a word's end: add the word, or switch the mode, or choose a dictionary.
            // (Only for words after a blank: the fragment the window keeps starts there.)
            if (!letter && word.size() >= 2 && afterBlank && modeOn && chance(20)) {
                Key(Qt::Key_F5);  // adds the word and types the space
                out.added[active].insert(ToLower(Cp1251Of(word)));
                ++out.addedCount;
                word.clear();
                previous = ' ';
                continue;
            }
            if (!letter && chance(2)) {
                Key(Qt::Key_F8);
                modeOn = !modeOn;
                ++out.toggles;
            } else if (!letter && chance(2)) {
                active = 1 - active;
                form_->findChild<QAction*>(QString("n%1").arg(active))->trigger();
                ++out.choices;
            }
            // Inside a word: take the popup's first word now and then, and skip to its end.
            if (letter && word.size() >= 2 && afterBlank && modeOn && chance(30) &&
                form_->Popup().isVisible() && !form_->Popup().ShowsMessage() &&
                form_->Popup().count() > 0) {
                const QString taken = form_->Popup().Word(0);
                Key(Qt::Key_Down);
                Key(Qt::Key_Return);
                out.letters.chop(LettersOf(word).size());
                out.letters += LettersOf(taken);
                ++out.taken;
                word.clear();
                previous = ' ';
                while (i + 1 < text.size() && IsCyrillic(text[i + 1])) ++i;
                continue;
            }
            if (letter && chance(10) && ClickKey(c)) {
                ++out.clicks;
            } else {
                Type(c);
            }
            ++out.keystrokes;
            if (letter) {
                if (word.isEmpty()) afterBlank = previous == ' ';
                word += c;
                out.letters += c.toLower();
            } else {
                word.clear();
            }
            previous = c;
            // Now and then the event loop turns, as between a typist's keys: autosave's timer and
            // its result come in here.
            if (sinceEvents.elapsed() > 20) {
                QApplication::processEvents();
                sinceEvents.restart();
            }
        }
        out.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        out.mbAtEnd = InUseMb(*form_);
        Finish(out);
        return out;
    }

    QString WindowText() const { return windowText_; }

  private:
    void Key(int key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : memo_;
        QTest::keyPress(target, Qt::Key(key));
        target = QApplication::focusWidget() ? QApplication::focusWidget() : memo_;
        QTest::keyRelease(target, Qt::Key(key));
    }

    void Type(QChar c) {
        const int key = c == ' ' ? int(Qt::Key_Space) : c.toUpper().unicode();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : memo_;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }

    // The on-screen key of a letter, clicked; false when the keyboard has no such key.
    bool ClickKey(QChar c) {
        for (QToolButton* key : form_->findChildren<QToolButton*>()) {
            if (key->text().size() == 1 && key->text()[0].toLower() == c.toLower() &&
                key->parentWidget()->objectName() == "PanelVirtualKlava") {
                QTest::mouseClick(key, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    void Finish(Outcome& out) {
        // Autosave's last write is waited for, so its result is taken before the save.
        for (int i = 0; i < 100; ++i) QApplication::processEvents();
        windowText_ = memo_->toPlainText();
        memo_->setFocus();
        form_->N4Click();
        form_->close();  // saves the words added since the last switch
        out.document = ReadBytes(dir_ / "документ.txt");
        out.dictionaries[0] = ReadBytes(dir_ / "словари" / "Русский.txt");
        out.dictionaries[1] = ReadBytes(dir_ / "словари" / "Второй.txt");
    }

    QTemporaryDir folder_;
    fs::path dir_;
    bool autosave_;
    ScriptedDialogs dialogs_;
    RecordingDesktop desktop_;
    std::unique_ptr<TForm1> form_;
    QPlainTextEdit* memo_ = nullptr;
    std::set<std::string> originals_[2];
    QString windowText_;
};

int Fail(const char* what) {
    std::printf("SOAK FAILED: %s\n", what);
    return 1;
}

int Run(int keystrokes, const fs::path& wordFile, const fs::path& textFile) {
    QFile in(QString::fromStdString(textFile.string()));
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + textFile.string());
    const QString text = QString::fromUtf8(in.readAll());
    constexpr std::uint32_t kSeed = 20261213;

    Session first(wordFile, true);
    const Outcome a = first.Run(text, keystrokes, kSeed);
    std::printf(
        "soak: %d keystrokes in %.1f s (%.2f ms each): %d words taken from the popup, %d added "
        "with the add-word key, %d mode switches, %d dictionaries chosen, %d on-screen keys "
        "clicked\n",
        a.keystrokes, a.seconds, 1000 * a.seconds / a.keystrokes, a.taken, a.addedCount, a.toggles,
        a.choices, a.clicks);
    const double bound = kFixedMarginMb + kBytesPerKeystroke * keystrokes / 1048576.0;
    std::printf(
        "memory: %.1f MB at the first tenth, %.1f MB at the end (growth %.1f MB, bound %.1f MB)\n",
        a.mbAtTenth, a.mbAtEnd, a.mbAtEnd - a.mbAtTenth, bound);

    const DocumentText saved = DecodeDocument(a.document);
    if (QString::fromStdString(saved.utf8) != first.WindowText()) {
        return Fail("the document file is not the window's text");
    }
    if (const QString got = LettersOf(first.WindowText()); got != a.letters) {
        qsizetype at = 0;
        while (at < got.size() && at < a.letters.size() && got[at] == a.letters[at]) ++at;
        std::printf("letters differ at %lld: window \"%s\", script \"%s\"\n",
                    static_cast<long long>(at),
                    qUtf8Printable(got.mid(std::max<qsizetype>(0, at - 20), 40)),
                    qUtf8Printable(a.letters.mid(std::max<qsizetype>(0, at - 20), 40)));
        return Fail("the document's letters are not the letters typed and taken");
    }
    for (int d = 0; d < 2; ++d) {
        std::set<std::string> expected = first.Original(d);
        for (const std::string& w : a.added[d]) expected.insert(w);
        std::set<std::string> got = Lines(a.dictionaries[d]);
        // The list keeps one of words equal but for case; compare ignoring case.
        std::set<std::string> expectedLower, gotLower;
        for (const auto& w : expected) expectedLower.insert(ToLower(w));
        for (const auto& w : got) gotLower.insert(ToLower(w));
        if (gotLower != expectedLower) return Fail("a dictionary file lost or gained words");
    }
    if (a.mbAtEnd - a.mbAtTenth > bound) return Fail("the memory in use grew past the bound");

    Session second(wordFile, false);
    const Outcome b = second.Run(text, keystrokes, kSeed);
    if (b.document != a.document) return Fail("the replay without autosave wrote another document");
    if (b.dictionaries[0] != a.dictionaries[0] || b.dictionaries[1] != a.dictionaries[1]) {
        return Fail("the replay without autosave wrote other dictionaries");
    }
    std::printf("replay without autosave: the same document (%zu bytes) and dictionaries\n",
                a.document.size());
    std::printf("SOAK OK\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <keystrokes> <word file in 1251> <text in UTF-8>\n",
                     argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    velaris::Application app(argc, argv);
    try {
        return Run(std::atoi(argv[1]), argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
}
