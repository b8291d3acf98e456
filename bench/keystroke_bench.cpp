// Keystroke latency of the main window in dictionary mode, beside a bare QPlainTextEdit given the
// same keys in the same run, on a small and a large document of real Russian text.
//
//   keystroke_bench <word file> <document of ~10 KB> <document of ~10 MB>
//
// The word file is the 1251 list of bench/prepare_words.sh; the documents are the UTF-8 texts of
// bench/prepare_texts.sh. The windows run on the offscreen platform with a temporary program
// folder whose default dictionary is the word file, so the real start-up loads it.
//
// Each document has its own main window and its own reference window, and the four take turns.
// One keystroke is what a typist waits for: press and release sent to the focus widget, the text
// area repainted synchronously (which paints everything dirty in its window, the popup included),
// then one turn of the event loop for whatever the key posted. Each round types a word cut from
// the text, then "." and a space, at the end of the document's last line; the round's text is
// then taken out again, untimed, so the document keeps its size. A third pair types at the end of
// a document of one 5 MB line (the large text with its line breaks as spaces), which the window
// opens with its Open command, against a bare text area holding the same line; a bare key there
// costs seconds, so that pair types only a few rounds. Scripts read the last lines:
//   FIGURE keystroke_on_vs_bare_10k <ratio>     goal <= 1.2
//   (every letter refills the popup before the next key is handled: nothing is put off to a
//   later turn of the event loop)
//   FIGURE keystroke_10m_vs_10k <ratio>         goal <= 1.2
//   FIGURE keystroke_longline_vs_bare <ratio>   goal <= 1.5
// A window holding one paragraph of 10 000 characters types into its middle, taking turns with a
// window on the small document (a paragraph shown whole costs what a short line costs):
//   FIGURE keystroke_longpara_vs_10k <ratio>    goal <= 1.5
// Two more windows on the small document, the on-screen keyboard shown in one and hidden in the
// other (the shown one taller by the keyboard, so both text areas are alike), type the same
// rounds; and in the first window letters typed by clicking on-screen keys (press and release on
// the key until the text area has repainted) take turns with the same letters from the keyboard:
//   FIGURE keystroke_osk_shown_vs_hidden <ratio> goal <= 1.05
//   FIGURE osk_click_vs_key <ratio>              goal <= 1.2
// Two more windows on the small document, the spelling check on in one (its dictionaries read,
// the screen checked before the rounds) and off in the other, type the same rounds; and the
// Russian spelling dictionary alone is asked about every word of the small document, each once:
//   FIGURE keystroke_spell_on_vs_off <ratio>     goal <= 1.05
//   FIGURE spell_check_words_per_s <words>
// With KEYSTROKE_MAIN_PAIR_ONLY set, only the first pair types (for a profile of it); with
// KEYSTROKE_NEAR_PAIRS_ONLY, the first pair, the keyboard pair and the spelling pair, whose goals
// lie within one run's noise (make bench runs them several times and takes the medians).

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/document_file.h"
#include "core/settings/settings.h"
#include "core/spelling/hunspell_speller.h"
#include "core/spelling/spelling.h"
#include "core/text/cp1251.h"
#include "editor/document_session.h"
#include "editor/on_screen_keyboard.h"
#include "editor/t_form1.h"
#include "platform/application.h"
#include "tests/fakes/recording_desktop.h"
#include "tests/fakes/scripted_dialogs.h"

namespace {

namespace fs = std::filesystem;
using velaris::TForm1;

constexpr int kWarmUpRounds = 10;  // per side, not counted
constexpr int kBlocks = 8;         // turns of each side
constexpr int kRoundsPerBlock = 25;
constexpr int kWordCount = 16;              // distinct words typed, cut from the small document
constexpr qsizetype kLongLine = 5'000'000;  // characters of the one-line document
constexpr int kLongParagraph = 10000;       // characters of the long paragraph
constexpr int kLongLineRounds = 2;          // per side, after one round of warming up

enum KeyKind { kLetter, kPeriod, kSpace, kKindCount };
const char* const kKindNames[kKindCount] = {"letters", "\".\"", "space"};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

QString ReadUtf8(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.string());
    return QString::fromUtf8(in.readAll());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// Lower-case Cyrillic words of 4..9 letters, in the order the text first uses them.
std::vector<QString> WordsOf(const QString& text) {
    std::vector<QString> words;
    QString word;
    auto take = [&] {
        if (word.size() >= 4 && word.size() <= 9 &&
            std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
        word.clear();
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451) {
            word += c.toLower();
        } else {
            take();
        }
        if (words.size() == kWordCount) break;
    }
    take();
    if (words.empty()) throw std::runtime_error("no Russian words in the small document");
    return words;
}

// What the event loop would have done by now: posted events, timers due, and the paint.
void Settle(QPlainTextEdit* edit) {
    QCoreApplication::processEvents();
    edit->viewport()->repaint();
}

void WaitUntil(const std::function<bool()>& done, const char* what) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) throw std::runtime_error(what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

struct Side {
    const char* document;
    const char* name;
    QWidget* window;
    QPlainTextEdit* edit;
    const QString* text;
    std::vector<double> all = {};  // microseconds per keystroke
    std::vector<double> byKind[kKindCount] = {};
    std::size_t next = 0;  // the word of its next round
    QString base = {};     // its own last line, when not the common one
    int caretFromEnd = 0;  // where in that line it types, counted from the line's end
};

void Focus(Side& side) {
    side.window->activateWindow();
    side.edit->setFocus();
    WaitUntil([&] { return QApplication::focusWidget() == side.edit; },
              "the text area did not get the focus");
}

double Keystroke(QPlainTextEdit* edit, QChar c) {
    QWidget* target = QApplication::focusWidget();
    if (!target) throw std::runtime_error("no focus widget");
    // A Cyrillic key carries its upper-case code, as Qt gives it; "." and space are their own.
    const int key = c.toUpper().unicode();
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
    edit->viewport()->repaint();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e3;
}

// The document's last line back to `base`, the caret `fromEnd` characters before its end;
// whatever the rules did to it.
void Restore(QPlainTextEdit* edit, const QString& base, int fromEnd = 0) {
    QTextCursor cursor(edit->document()->lastBlock());
    if (cursor.block().text() != base) {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(base);
    }
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, fromEnd);
    edit->setTextCursor(cursor);
    Settle(edit);
}

void Rounds(Side& side, int rounds, const std::vector<QString>& words, const QString& base,
            bool record) {
    Focus(side);
    for (int r = 0; r < rounds; ++r) {
        const QString& word = words[side.next++ % words.size()];
        for (const QChar c : word + QStringLiteral(". ")) {
            const double us = Keystroke(side.edit, c);
            if (!record) continue;
            side.all.push_back(us);
            side.byKind[c == '.' ? kPeriod : c == ' ' ? kSpace : kLetter].push_back(us);
        }
        Restore(side.edit, side.base.isEmpty() ? base : side.base, side.caretFromEnd);
    }
}

void Load(Side& side, const QString& text) {
    side.edit->setPlainText(text);
    side.edit->moveCursor(QTextCursor::End);
    Settle(side.edit);
}

// Every side types the same words. They take turns block by block, the first turn changing
// hands, so that a change in the machine's load reaches all of them alike.
void Measure(const std::vector<Side*>& sides, const std::vector<QString>& words,
             const QString& base) {
    for (Side* side : sides) {
        Rounds(*side, kWarmUpRounds, words, base, false);
        side->next = 0;
    }
    const std::size_t n = sides.size();
    for (int block = 0; block < kBlocks; ++block) {
        for (std::size_t t = 0; t < n; ++t) {
            Rounds(*sides[(block + t) % n], kRoundsPerBlock, words, base, true);
        }
    }
}

void Print(const Side& side) {
    std::printf("%-6s %-8s median %7.1f us   p90 %7.1f   mean %7.1f   (%zu keystrokes; medians:",
                side.document, side.name, Median(side.all), Percentile(side.all, 0.9),
                Mean(side.all), side.all.size());
    for (int k = 0; k < kKindCount; ++k) {
        std::printf(" %s %.1f", kKindNames[k], Median(side.byKind[k]));
    }
    std::printf(")\n");
}

// A main window started in dictionary mode on a program folder, with its text area.
struct Editor {
    std::unique_ptr<TForm1> form;
    QPlainTextEdit* memo = nullptr;
};

Editor StartEditor(const fs::path& programDir, velaris::Dialogs& dialogs,
                   velaris::Desktop& desktop) {
    Editor editor;
    editor.form = std::make_unique<TForm1>(programDir, dialogs, desktop);
    editor.form->show();
    editor.memo = editor.form->findChild<QPlainTextEdit*>("Memo1");
    if (!editor.memo) throw std::runtime_error("no Memo1");
    const velaris::SharedState& state = editor.form->State();
    if (!state.DictionaryModeOn || !state.WordList || state.WordList->empty()) {
        throw std::runtime_error("the window did not start in dictionary mode with the words");
    }
    return editor;
}

// The reference: a plain text area as the main window's, in a window of its own.
std::unique_ptr<QPlainTextEdit> StartBare(const QPlainTextEdit* memo) {
    auto bare = std::make_unique<QPlainTextEdit>();
    bare->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bare->setFont(memo->font());
    bare->setPalette(memo->palette());
    bare->setVerticalScrollBarPolicy(memo->verticalScrollBarPolicy());
    bare->resize(memo->size());
    bare->show();
    return bare;
}

bool Exposed(const QWidget* window) {
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// One click on an on-screen key as a user makes it: press and release on the key, the text area
// repainted, one turn of the event loop.
double Click(QToolButton* key, QPlainTextEdit* edit) {
    const QPointF at(key->width() / 2.0, key->height() / 2.0);
    QElapsedTimer timer;
    timer.start();
    QMouseEvent press(QEvent::MouseButtonPress, at, key->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, key->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(key, &release);
    edit->viewport()->repaint();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e3;
}

// Rounds of seven letters at the end of the small document, clicked on the on-screen keys and
// typed on the keyboard in turns; the figure is click / key.
double MeasureOnScreenClicks(TForm1& form, QPlainTextEdit* edit, const QString& base) {
    const char* const ids[] = {"Q", "W", "E", "R", "T", "Y", "U"};
    std::vector<QToolButton*> keys;
    for (const char* id : ids) keys.push_back(form.findChild<QToolButton*>(id));
    Side clicks{"10 KB", "clicks", &form, edit, nullptr},
        typed{"10 KB", "keys", &form, edit, nullptr};
    Focus(clicks);
    for (int block = 0; block < kWarmUpRounds / 2 + kBlocks; ++block) {
        const bool record = block >= kWarmUpRounds / 2;
        for (int round = 0; round < kRoundsPerBlock; ++round) {
            for (QToolButton* key : keys) {
                const double us = Click(key, edit);
                if (record) clicks.all.push_back(us);
            }
            Restore(edit, base);
            for (QToolButton* key : keys) {
                const double us = Keystroke(edit, key->text()[0]);
                if (record) typed.all.push_back(us);
            }
            Restore(edit, base);
        }
    }
    Print(clicks);
    Print(typed);
    return Median(clicks.all) / Median(typed.all);
}

// A document of one 5 MB line: the window opens it from a file as a user would, the bare text
// area is given the same line. Both type at the line's end; the figure is mode on / bare.
// The on-screen keyboard shown against hidden, text areas alike; and, when `clickVsKey` is
// given, clicks on its keys against the same letters typed.
double MeasureKeyboardShown(const fs::path& programDir, velaris::Dialogs& dialogs,
                            velaris::Desktop& desktop, const QString& small,
                            const std::vector<QString>& words, const QString& base,
                            double* clickVsKey) {
    Editor shown = StartEditor(programDir, dialogs, desktop);
    Editor hidden = StartEditor(programDir, dialogs, desktop);
    shown.form->NVirtualKLAVAClick();
    shown.form->resize(
        hidden.form->width(),
        hidden.form->height() + shown.form->findChild<QWidget*>("sPanel1")->height());
    WaitUntil([&] { return Exposed(shown.form.get()) && Exposed(hidden.form.get()); },
              "the keyboard windows were not shown");
    QApplication::processEvents();
    Side sides[] = {{"10 KB", "osk shown", shown.form.get(), shown.memo, &small},
                    {"10 KB", "osk hidden", hidden.form.get(), hidden.memo, &small}};
    for (Side& side : sides) Load(side, small + base);
    std::printf("keyboard    text areas %dx%d shown, %dx%d hidden\n", shown.memo->width(),
                shown.memo->height(), hidden.memo->width(), hidden.memo->height());
    Measure({&sides[0], &sides[1]}, words, base);
    for (const Side& side : sides) Print(side);
    if (clickVsKey) *clickVsKey = MeasureOnScreenClicks(*shown.form, shown.memo, base);
    return Median(sides[0].all) / Median(sides[1].all);
}

// The spelling check on against off, text areas alike.
double MeasureSpelling(const fs::path& programDir, velaris::Dialogs& dialogs,
                       velaris::Desktop& desktop, const QString& small,
                       const std::vector<QString>& words, const QString& base) {
    Editor spellOn = StartEditor(programDir, dialogs, desktop);
    Editor spellOff = StartEditor(programDir, dialogs, desktop);
    velaris::ProgramOptions off = spellOff.form->Options();
    off.spelling = false;
    spellOff.form->ApplyOptions(off);
    WaitUntil([&] { return Exposed(spellOn.form.get()) && Exposed(spellOff.form.get()); },
              "the spelling windows were not shown");
    Side spellSides[] = {{"10 KB", "spell on", spellOn.form.get(), spellOn.memo, &small},
                         {"10 KB", "spell off", spellOff.form.get(), spellOff.memo, &small}};
    for (Side& side : spellSides) Load(side, small + base);
    WaitUntil([&] { return spellOn.form->Spelling().Ready(); },
              "the spelling dictionaries were not read");
    // The screen's first check, before the rounds.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) Settle(spellOn.memo);
    Measure({&spellSides[0], &spellSides[1]}, words, base);
    for (const Side& side : spellSides) Print(side);
    return Median(spellSides[0].all) / Median(spellSides[1].all);
}

double MeasureLongLine(const fs::path& programDir, velaris::ScriptedDialogs& dialogs,
                       velaris::Desktop& desktop, const QString& large,
                       const std::vector<QString>& words, const QPlainTextEdit* memo) {
    const QString line =
        QString(large).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(kLongLine);
    const fs::path file = programDir / "строка.txt";
    velaris::DocumentEncoding encoding = velaris::DocumentEncoding::Cp1251;
    velaris::WriteDocument(file, line.toStdString(), encoding);

    Editor editor = StartEditor(programDir, dialogs, desktop);
    WaitUntil([&] { return Exposed(editor.form.get()); }, "the main window was not shown");
    dialogs.AnswerOpenFile(QString::fromStdString(file.string()));
    editor.form->N3Click();
    std::unique_ptr<QPlainTextEdit> bare = StartBare(memo);
    WaitUntil([&] { return Exposed(bare.get()); }, "the reference window was not shown");
    Side sides[] = {{"5 MB line", "mode on", editor.form.get(), editor.memo, &line},
                    {"5 MB line", "bare", bare.get(), bare.get(), &line}};
    sides[0].edit->moveCursor(QTextCursor::End);
    Settle(sides[0].edit);
    Load(sides[1], line);
    for (Side& side : sides) {
        const QString base = side.edit->document()->lastBlock().text();
        Rounds(side, 1, words, base, false);
        Rounds(side, kLongLineRounds, words, base, true);
        Print(side);
    }
    return Median(sides[0].all) / Median(sides[1].all);
}

// A paragraph of 10 000 characters (the large text's first ones, line breaks as spaces), typed
// into in its middle, against the small document of many lines typed into at its end; a bare text
// area does the same beside them, for what Qt itself costs there. The four take turns. The figure
// is paragraph / small document in the main window; the bare ratio is printed beside it.
double MeasureLongParagraph(const fs::path& programDir, velaris::Dialogs& dialogs,
                            velaris::Desktop& desktop, const QString& large, const QString& small,
                            const std::vector<QString>& words, const QString& base) {
    const QString paragraph =
        QString(large).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(kLongParagraph);
    Editor onParagraph = StartEditor(programDir, dialogs, desktop);
    Editor onSmall = StartEditor(programDir, dialogs, desktop);
    std::unique_ptr<QPlainTextEdit> bareParagraph = StartBare(onSmall.memo);
    std::unique_ptr<QPlainTextEdit> bareSmall = StartBare(onSmall.memo);
    WaitUntil(
        [&] {
            return Exposed(onParagraph.form.get()) && Exposed(onSmall.form.get()) &&
                   Exposed(bareParagraph.get()) && Exposed(bareSmall.get());
        },
        "the paragraph windows were not shown");
    Side sides[] = {{"10k par", "mode on", onParagraph.form.get(), onParagraph.memo, &paragraph},
                    {"10k par", "bare", bareParagraph.get(), bareParagraph.get(), &paragraph},
                    {"10 KB", "mode on", onSmall.form.get(), onSmall.memo, &small},
                    {"10 KB", "bare", bareSmall.get(), bareSmall.get(), &small}};
    for (Side* side : {&sides[0], &sides[1]}) {
        side->base = paragraph;
        side->caretFromEnd = kLongParagraph / 2;
        Load(*side, paragraph);
    }
    for (Side* side : {&sides[2], &sides[3]}) Load(*side, small + base);
    if (onParagraph.memo->document()->blockCount() != 1) {
        throw std::runtime_error("the paragraph was shown in pieces");
    }
    Measure({&sides[0], &sides[1], &sides[2], &sides[3]}, words, base);
    for (const Side& side : sides) Print(side);
    const double window = Median(sides[0].all) / Median(sides[2].all);
    std::printf("10k paragraph / 10 KB   mode on %.3f, goal <= 1.5   (bare: %.3f)\n", window,
                Median(sides[1].all) / Median(sides[3].all));
    return window;
}

// Each checked word of the text asked of the Russian dictionary once, as a screen's first check
// asks; words a second.
double SpellCheckWordsPerSecond(const QString& text) {
    const std::unique_ptr<velaris::HunspellSpeller> russian =
        velaris::HunspellSpeller::Open(velaris::kSpellingFolder, velaris::kRussianSpelling);
    if (!russian) throw std::runtime_error("no Russian spelling dictionary (hunspell-ru)");
    const std::string bytes = velaris::Cp(text.toStdString());
    const std::vector<velaris::WordRange> words = velaris::WordsToCheck(bytes);
    velaris::SpellingSources sources;
    sources.russian = russian.get();
    std::size_t misspelt = 0;
    QElapsedTimer timer;
    timer.start();
    for (const velaris::WordRange& w : words) {
        misspelt += velaris::IsMisspelt(std::string_view(bytes).substr(w.begin, w.length), sources);
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("spelling    %zu words of the small document in %.1f ms, %zu unknown\n",
                words.size(), seconds * 1e3, misspelt);
    return static_cast<double>(words.size()) / seconds;
}

int Run(velaris::Application& app, const fs::path& wordFile, const fs::path& smallFile,
        const fs::path& largeFile) {
    // The program folder: settings with dictionary mode on, a catalogue whose one default
    // dictionary is the big word list.
    QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("cannot make a temporary folder");
    const fs::path programDir = folder.path().toStdString();
    velaris::ProgramSettings settings = velaris::DefaultSettings();
    settings[velaris::kClovar].Value = "1";
    settings[velaris::kVirtualKLABA].Value = "0";  // figures comparable with earlier runs
    velaris::WriteSettings(programDir, settings);
    const fs::path dictionaries = programDir / "словари";
    fs::create_directories(dictionaries);
    WriteBytes(dictionaries / "config.ini", velaris::Cp("0|Общий|словари\\Общий.txt|1|\r\n"));
    fs::create_symlink(fs::absolute(wordFile), dictionaries / "Общий.txt");

    const QString small = ReadUtf8(smallFile);
    const QString large = ReadUtf8(largeFile);
    const std::vector<QString> words = WordsOf(small);
    // Typing goes on after the first line of the text, on a line of its own at the document's end.
    const QString base = small.section(QLatin1Char('\n'), 0, 0) + QLatin1Char(' ');

    velaris::ScriptedDialogs dialogs;
    velaris::RecordingDesktop desktop;
    app.SetDialogs(&dialogs);
    // One window per document, so that the documents take turns as the sides do.
    QElapsedTimer startTimer;
    startTimer.start();
    Editor onSmall = StartEditor(programDir, dialogs, desktop);
    const double startMs = static_cast<double>(startTimer.elapsed());
    Editor onLarge = StartEditor(programDir, dialogs, desktop);
    WaitUntil([&] { return Exposed(onSmall.form.get()) && Exposed(onLarge.form.get()); },
              "the main windows were not shown");
    std::unique_ptr<QPlainTextEdit> bareSmall = StartBare(onSmall.memo);
    std::unique_ptr<QPlainTextEdit> bareLarge = StartBare(onSmall.memo);
    WaitUntil([&] { return Exposed(bareSmall.get()) && Exposed(bareLarge.get()); },
              "the reference windows were not shown");

    Side sides[] = {{"10 KB", "mode on", onSmall.form.get(), onSmall.memo, &small},
                    {"10 KB", "bare", bareSmall.get(), bareSmall.get(), &small},
                    {"10 MB", "mode on", onLarge.form.get(), onLarge.memo, &large},
                    {"10 MB", "bare", bareLarge.get(), bareLarge.get(), &large}};
    QElapsedTimer loadTimer;
    loadTimer.start();
    for (Side& side : sides) Load(side, *side.text + base);
    const double loadMs = static_cast<double>(loadTimer.elapsed());

    const QPlainTextEdit* memo = onSmall.memo;
    std::printf("dictionary  %zu words from %s, a window started in %.0f ms\n",
                onSmall.form->State().WordList->size(), wordFile.c_str(), startMs);
    std::printf(
        "documents   %s (%lld bytes, %d lines), %s (%lld bytes, %d lines), loaded into "
        "the four text areas in %.0f ms\n",
        smallFile.c_str(), static_cast<long long>(fs::file_size(smallFile)),
        sides[0].edit->document()->blockCount(), largeFile.c_str(),
        static_cast<long long>(fs::file_size(largeFile)), sides[2].edit->document()->blockCount(),
        loadMs);
    std::printf(
        "text area   %dx%d (reference %dx%d), font %s %g pt; the caret at the end of the "
        "document, after a line of %lld characters\n",
        memo->width(), memo->height(), bareSmall->width(), bareSmall->height(),
        qUtf8Printable(QFontInfo(memo->font()).family()), memo->font().pointSizeF(),
        static_cast<long long>(base.size()));
    std::printf(
        "keystroke   press + release to the focus widget, repaint of the text area, one "
        "turn of the event loop;\n            rounds of a word, \".\" and a space; %d "
        "rounds per side, in turns of %d\n\n",
        kBlocks * kRoundsPerBlock, kRoundsPerBlock);
    std::fflush(stdout);

    Measure({&sides[0], &sides[1], &sides[2], &sides[3]}, words, base);
    if (!dialogs.messages.empty()) {
        for (const auto& m : dialogs.messages) {
            std::fprintf(stderr, "message: %s\n", qUtf8Printable(m.text));
        }
        throw std::runtime_error("a window showed messages during the run");
    }

    double median[4];
    for (int i = 0; i < 4; ++i) {
        Print(sides[i]);
        median[i] = Median(sides[i].all);
    }
    const double onVsBare = median[0] / median[1];
    const double largeVsSmall = median[2] / median[0];
    // The main pair alone, for a profile of it.
    if (qEnvironmentVariableIsSet("KEYSTROKE_MAIN_PAIR_ONLY")) {
        std::printf("\nFIGURE keystroke_on_vs_bare_10k %.3f  (goal <= 1.2)\n", onVsBare);
        return 0;
    }
    // The two pairs whose goals lie within a run's noise, for a median of several runs.
    if (qEnvironmentVariableIsSet("KEYSTROKE_NEAR_PAIRS_ONLY")) {
        const double shownVsHidden =
            MeasureKeyboardShown(programDir, dialogs, desktop, small, words, base, nullptr);
        const double spellOnVsOff =
            MeasureSpelling(programDir, dialogs, desktop, small, words, base);
        std::printf("\nFIGURE keystroke_on_vs_bare_10k %.3f  (goal <= 1.2)\n", onVsBare);
        std::printf("FIGURE keystroke_osk_shown_vs_hidden %.3f  (goal <= 1.05)\n", shownVsHidden);
        std::printf("FIGURE keystroke_spell_on_vs_off %.3f  (goal <= 1.05)\n", spellOnVsOff);
        return 0;
    }
    const double longVsBare = MeasureLongLine(programDir, dialogs, desktop, large, words, memo);
    const double paragraphVsSmall =
        MeasureLongParagraph(programDir, dialogs, desktop, large, small, words, base);

    double clickVsKey = 0;
    const double shownVsHidden =
        MeasureKeyboardShown(programDir, dialogs, desktop, small, words, base, &clickVsKey);

    const double spellOnVsOff = MeasureSpelling(programDir, dialogs, desktop, small, words, base);
    const double wordsPerSecond = SpellCheckWordsPerSecond(small);

    std::printf("\nmode on / bare    10 KB %.3f, goal <= 1.2   (10 MB: %.3f)\n", onVsBare,
                median[2] / median[3]);
    std::printf("10 MB / 10 KB   mode on %.3f, goal <= 1.2   (bare: %.3f)\n\n", largeVsSmall,
                median[3] / median[1]);
    std::printf("FIGURE keystroke_on_vs_bare_10k %.3f  (goal <= 1.2)\n", onVsBare);
    std::printf("FIGURE keystroke_10m_vs_10k %.3f  (goal <= 1.2)\n", largeVsSmall);
    std::printf("FIGURE keystroke_longline_vs_bare %.3f  (goal <= 1.5)\n", longVsBare);
    std::printf("FIGURE keystroke_longpara_vs_10k %.3f  (goal <= 1.5)\n", paragraphVsSmall);
    std::printf("FIGURE keystroke_osk_shown_vs_hidden %.3f  (goal <= 1.05)\n", shownVsHidden);
    std::printf("FIGURE osk_click_vs_key %.3f  (goal <= 1.2)\n", clickVsKey);
    std::printf("FIGURE keystroke_spell_on_vs_off %.3f  (goal <= 1.05)\n", spellOnVsOff);
    std::printf("FIGURE spell_check_words_per_s %.0f\n", wordsPerSecond);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: %s <word file in code page 1251> <~10 KB text> <~10 MB text>\n",
                     argv[0]);
        return 2;
    }
    // No display needed, and no window system's own costs in the figures.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velaris::Application app(argc, argv);
    try {
        return Run(app, argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keystroke_bench: %s\n", e.what());
        return 1;
    }
}
