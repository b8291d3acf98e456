// The dictionary editor on a large word list, on the offscreen platform:
//
//   editor_bench <word file>
//
// Opening: a click on a dictionary in the editor until its first 10001 words are shown (the
// view painted), against the main window's own load of the same file (read, sorted, made the
// active dictionary) in the same run; the two take turns, over two catalogue entries that name
// the same words, so that each opening reads the file anew.
//   FIGURE editor_open_vs_load <ratio>   goal <= 1.5
// Adding: a new word typed into the edit field, then "Добавить в словарь" until the view shows
// the word selected at its row; the word is deleted again, untimed, before the next round.
//   FIGURE editor_add_ms <ms>            goal <= 30
//   FIGURE editor_add_max_ms <ms>        goal <= 60 (the slowest of the words: what a user feels)

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window_links.h"
#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "platform/application.h"
#include "tests/fakes/recording_desktop.h"
#include "tests/fakes/scripted_dialogs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOpenRounds = 5;  // per side, after one of warming up
constexpr int kAddRounds = 40;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Elapsed(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

int Run(const fs::path& wordFile) {
    QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("cannot make a temporary folder");
    const fs::path programDir = folder.path().toStdString();
    velaris::ProgramSettings settings = velaris::DefaultSettings();
    settings[velaris::kClovar].Value = "0";  // the start loads nothing
    settings[velaris::kVirtualKLABA].Value = "0";
    settings[velaris::kZbykKLABA].Value = "0";
    velaris::WriteSettings(programDir, settings);
    const fs::path dictionaries = programDir / "словари";
    fs::create_directories(dictionaries);
    std::ofstream(dictionaries / "config.ini", std::ios::binary)
        << velaris::Cp("0|Первый|словари\\Первый.txt|1|\r\n1|Второй|словари\\Второй.txt|0|\r\n");
    fs::create_symlink(fs::absolute(wordFile), dictionaries / "Первый.txt");
    fs::create_symlink(fs::absolute(wordFile), dictionaries / "Второй.txt");

    velaris::ScriptedDialogs dialogs;
    velaris::RecordingDesktop desktop;
    velaris::TForm1 window(programDir, dialogs, desktop);
    velaris::JoinDialogs(window, programDir, dialogs, desktop);
    window.show();
    window.N17Click();
    auto* editor = window.findChild<velaris::TForm_Clovari*>("Form_Clovari");
    if (!editor) throw std::runtime_error("the editor did not open");
    auto* catalogueList = editor->findChild<QListWidget*>("CheckListBox1");
    auto* view = editor->findChild<QListView*>("sListBox1");
    auto* edit = editor->findChild<QLineEdit*>("sEdit1");
    QApplication::processEvents();

    std::vector<double> opens, loads;
    for (int round = 0; round <= kOpenRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        catalogueList->setCurrentRow(round % 2);
        editor->CheckListBox1Click();
        QApplication::processEvents();
        view->repaint();
        const double open = Elapsed(timer);
        if (view->model()->rowCount() != 10001) throw std::runtime_error("the view was not filled");

        timer.restart();
        if (!window.Dictionaries().Open(round % 2)) throw std::runtime_error("the window's load failed");
        const double load = Elapsed(timer);
        window.Dictionaries().Close();
        if (round == 0) continue;  // warming up
        opens.push_back(open);
        loads.push_back(load);
    }

    std::vector<double> adds;
    const std::size_t words = editor->EditWordList()->size();
    for (int round = 0; round < kAddRounds; ++round) {
        // Words of no dictionary, spread over the list: "аыщ…", "быщ…", …
        const QString word =
            QString(QChar(0x430 + round % 32)) + QString::fromUtf8("ыщъ") + QString::number(round);
        edit->setText(word);
        QElapsedTimer timer;
        timer.start();
        editor->ButtonAddClick();
        QApplication::processEvents();
        view->repaint();
        adds.push_back(Elapsed(timer));
        if (editor->EditWordList()->size() != words + 1 ||
            view->currentIndex().data().toString() != word) {
            throw std::runtime_error("the word was not added and shown");
        }
        editor->ButtonDeleteClick();
    }

    const double openMs = Median(opens), loadMs = Median(loads);
    std::printf("dictionary  %zu words from %s\n", words, wordFile.c_str());
    std::printf("open        editor %.1f ms, main window's load %.1f ms (medians of %d)\n", openMs,
                loadMs, kOpenRounds);
    std::printf("add         median %.2f ms, max %.2f ms over %d words\n", Median(adds),
                *std::max_element(adds.begin(), adds.end()), kAddRounds);
    std::printf("FIGURE editor_open_vs_load %.3f  (goal <= 1.5)\n", openMs / loadMs);
    std::printf("FIGURE editor_add_ms %.2f  (goal <= 30)\n", Median(adds));
    std::printf("FIGURE editor_add_max_ms %.2f  (goal <= 60: the slowest of the words)\n",
                *std::max_element(adds.begin(), adds.end()));
    delete editor;  // its unsaved words are not asked about
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <word file in code page 1251>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velaris::Application app(argc, argv);
    try {
        return Run(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "editor_bench: %s\n", e.what());
        return 1;
    }
}
