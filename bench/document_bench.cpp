// Opening, saving and autosaving a large document in the real main window, beside `cp` of the
// same file in the same run.
//
//   document_bench <UTF-8 text of ~10 MB>
//
// The text (bench/prepare_texts.sh) is written once as a code page 1251 document with CR LF, the
// form users keep. Open and Save are the window's own commands; Open counts until the whole text
// is in and the window takes input again (the window turns meanwhile, under a progress bar), the
// open dialog answered by a script; the reference is a whole `cp` process. The autosave figure is
// the longest stall of the event loop, seen by a 1 ms timer, from the tick until the autosave's
// outcome is taken. Scripts read the last lines:
//   FIGURE open_10m_vs_cp <ratio>      goal <= 10
//   FIGURE save_10m_vs_cp <ratio>      goal <= 10
//   FIGURE autosave_stall_ms <ms>      goal <= 50
//   FIGURE open_10m_spell_on_vs_off <ratio> goal <= 1.1 (Open and the first paint, the spelling
//   check on against off, in turns)
//   FIGURE open_longline_vs_cp <ratio> goal <= 10 (a document of one 5 MB line, the same text's
//                                      line breaks as spaces, opened until the text shows)

#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/document_file.h"
#include "core/files/file_io.h"
#include "core/settings/settings.h"
#include "editor/document_session.h"
#include "editor/t_form1.h"
#include "platform/application.h"
#include "tests/fakes/recording_desktop.h"
#include "tests/fakes/scripted_dialogs.h"

extern char** environ;

namespace {

constexpr int kRuns = 5;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Wall time of one whole `cp` process, in milliseconds.
double TimeCp(const std::string& from, const std::string& to) {
    QElapsedTimer clock;
    clock.start();
    const char* argv[] = {"cp", from.c_str(), to.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        throw std::runtime_error("cp could not be started");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <UTF-8 text of ~10 MB>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velaris::Application app(argc, argv);
    QTemporaryDir folder;
    const std::filesystem::path dir = folder.path().toStdString();
    velaris::WriteSettings(dir, velaris::DefaultSettings());

    const std::string document = (dir / "документ.txt").string();
    {
        velaris::DocumentEncoding encoding = velaris::DocumentEncoding::Cp1251;
        velaris::WriteDocument(document, velaris::ReadDocument(argv[1]).utf8, encoding);
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(document)) / 1e6;

    velaris::ScriptedDialogs dialogs;
    velaris::RecordingDesktop desktop;
    app.SetDialogs(&dialogs);
    velaris::TForm1 form(dir, dialogs, desktop);
    form.show();
    app.processEvents();

    // The Open command until the whole text is in and the window takes input again, in
    // milliseconds.
    auto timeOpen = [&](const std::string& path) {
        QElapsedTimer clock;
        dialogs.AnswerOpenFile(QString::fromStdString(path));
        clock.start();
        form.N3Click();
        app.processEvents();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    };

    // The same open with the spelling check on and off, in turns; the first paint included,
    // which is where the check looks at the screen.
    velaris::ProgramOptions spellOff = form.Options(), spellOn = form.Options();
    spellOff.spelling = false;
    spellOn.spelling = true;
    auto timeOpenPainted = [&](const velaris::ProgramOptions& options) {
        form.ApplyOptions(options);
        QElapsedTimer clock;
        dialogs.AnswerOpenFile(QString::fromStdString(document));
        clock.start();
        form.N3Click();
        app.processEvents();
        form.findChild<QPlainTextEdit*>("Memo1")->viewport()->repaint();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    };
    std::vector<double> openSpellOn, openSpellOff;
    for (int run = 0; run < kRuns; ++run) {
        openSpellOn.push_back(timeOpenPainted(spellOn));
        openSpellOff.push_back(timeOpenPainted(spellOff));
    }
    form.ApplyOptions(spellOn);

    std::vector<double> open, save, cpOpen, cpSave, stall, write;
    for (int run = 0; run < kRuns; ++run) {
        open.push_back(timeOpen(document));
        QElapsedTimer clock;
        cpOpen.push_back(TimeCp(document, (dir / "copy-open.txt").string()));

        clock.start();
        form.N4Click();
        save.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        cpSave.push_back(TimeCp(document, (dir / "copy-save.txt").string()));

        // The longest gap between the ticks of a 1 ms timer while autosave runs.
        form.findChild<QPlainTextEdit*>("Memo1")->insertPlainText("ж");  // a change to save
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QEventLoop loop;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (form.State().DocumentSaved) loop.quit();  // the outcome was taken
        });
        sinceTick.start();
        clock.restart();
        probe.start(1);
        QTimer::singleShot(0, &form, [&form] { form.TimerSaveTimer(); });
        loop.exec();
        write.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        stall.push_back(longest);
    }

    // The same text as one line of 5 MB.
    const std::string longLine = (dir / "строка.txt").string();
    {
        const QString line = QString::fromStdString(velaris::ReadDocument(argv[1]).utf8)
                                 .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                 .left(5'000'000);
        velaris::DocumentEncoding encoding = velaris::DocumentEncoding::Cp1251;
        velaris::WriteDocument(longLine, line.toStdString(), encoding);
    }
    std::vector<double> openLong, cpLong;
    for (int run = 0; run < kRuns; ++run) {
        openLong.push_back(timeOpen(longLine));
        cpLong.push_back(TimeCp(longLine, (dir / "copy-long.txt").string()));
    }

    const double openMs = Median(open), saveMs = Median(save), cpOpenMs = Median(cpOpen),
                 cpSaveMs = Median(cpSave);
    std::printf("document   %.1f MB, code page 1251, CR LF\n", megabytes);
    std::printf(
        "open       median %8.1f ms of %d runs (Open command until the whole text is in and the "
        "window responds)\n",
        openMs, kRuns);
    std::printf("save       median %8.1f ms of %d runs (Save command, atomic write with fsync)\n",
                saveMs, kRuns);
    std::printf("reference  median %8.1f / %.1f ms (cp of the same file, whole process)\n",
                cpOpenMs, cpSaveMs);
    std::printf("autosave   longest event-loop stall median %.1f ms; tick to outcome %.1f ms\n",
                Median(stall), Median(write));
    std::printf("one line   %.1f MB: open median %.1f ms, cp %.1f ms\n",
                static_cast<double>(std::filesystem::file_size(longLine)) / 1e6, Median(openLong),
                Median(cpLong));
    std::printf("\nFIGURE open_10m_vs_cp %.3f  (goal <= 10)\n", openMs / cpOpenMs);
    std::printf("FIGURE save_10m_vs_cp %.3f  (goal <= 10)\n", saveMs / cpSaveMs);
    std::printf("FIGURE autosave_stall_ms %.1f  (goal <= 50)\n", Median(stall));
    std::printf("spelling   open and first paint median %.1f ms on, %.1f ms off\n",
                Median(openSpellOn), Median(openSpellOff));
    std::printf("FIGURE open_10m_spell_on_vs_off %.3f  (goal <= 1.1)\n",
                Median(openSpellOn) / Median(openSpellOff));
    std::printf("FIGURE open_longline_vs_cp %.3f  (goal <= 10)\n",
                Median(openLong) / Median(cpLong));
    return 0;
}
