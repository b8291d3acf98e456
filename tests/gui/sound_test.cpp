// Key sounds played for real: the default clicks made by the generator, through SDL2's dummy
// audio driver, which plays in real time without a sound card; and a machine with no output.
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <fstream>
#include <sstream>

#include "platform/qt_desktop.h"
#include "platform/sdl_sound.h"
#include "tests/fakes/wav_image.h"

namespace {

std::string ReadBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The length of a 16-bit mono PCM file as the generator writes it, in milliseconds.
double LengthMs(const std::string& wav) {
    const auto le32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(wav[at])) |
               std::uint32_t(std::uint8_t(wav[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(wav[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(wav[at + 3])) << 24;
    };
    return 1000.0 * le32(40) / le32(28);  // data bytes / bytes per second
}

// A sound of `seconds` at 44 100 Hz.
std::string Wav(double seconds) {
    std::string samples;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(seconds * 44100); ++i) {
        const auto v = static_cast<std::uint16_t>((i % 100) * 300);
        samples += char(v & 0xFF), samples += char(v >> 8);
    }
    return velaris::testing::WavImage(samples, 44100);
}

}  // namespace

class SoundTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private slots:
    void initTestCase() {
        qputenv("SDL_AUDIODRIVER", "dummy");
        QProcess make;
        make.start(QStringLiteral(VELARIS_MAKE_CLICKS), {dir_.filePath("звуки")});
        QVERIFY(make.waitForFinished(30000));
        QCOMPARE(make.exitCode(), 0);
    }

    // Every default click lasts 20 to 40 ms, and the generator keeps files that are there.
    void defaultClicksAreShortAndKept() {
        const QDir folder(dir_.filePath("звуки"));
        const QStringList files = folder.entryList({"*.wav"});
        QVERIFY(files.contains("81.wav") && files.contains("s81.wav") && files.contains("13.wav") &&
                files.contains("10.wav") && files.contains("32.wav") && files.contains("8.wav"));
        for (const QString& name : files) {
            const double ms = LengthMs(ReadBytes(folder.filePath(name)));
            QVERIFY2(ms >= 20 && ms <= 40, qPrintable(name));
        }
        { std::ofstream(folder.filePath("81.wav").toStdString()) << "mine"; }
        QProcess make;
        make.start(QStringLiteral(VELARIS_MAKE_CLICKS), {folder.path()});
        QVERIFY(make.waitForFinished(30000));
        QCOMPARE(ReadBytes(folder.filePath("81.wav")), std::string("mine"));
        QFile::remove(folder.filePath("81.wav"));
        make.start(QStringLiteral(VELARIS_MAKE_CLICKS), {folder.path()});
        QVERIFY(make.waitForFinished(30000));
    }

    // The key's own work never waits for its sound: a call returns at once, even for a sound of
    // a second and a half, and a new sound replaces the one still playing instead of queueing
    // behind it. A file that is no sound plays nothing and returns at once.
    void playingNeverWaitsAndANewSoundReplacesTheOld() {
        const std::string click = ReadBytes(dir_.filePath("звуки/13.wav"));
        const std::string longSound = Wav(1.5);
        velaris::SdlSound sound;
        sound.Prepare();       // the device opens beside the caller
        sound.Play(click, 1);  // and the first sound waits for it
        QElapsedTimer timer;
        timer.start();
        sound.Play(longSound, 2);
        QVERIFY2(timer.elapsed() < 50, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        QVERIFY(sound.Queued() > 0);
        for (int i = 0; i < 20; ++i) sound.Play(click, 1);  // typed fast, right after it
        QVERIFY2(timer.elapsed() < 100, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        // What waits is at most the last click, not the long sound nor twenty clicks.
        QVERIFY(sound.Queued() <= click.size() * 2);
        timer.restart();
        sound.Play("RIFF, but not a sound");
        QVERIFY(timer.elapsed() < 10);
    }

    // With no sound output the desktop says so once, in the event loop, however often sounds
    // are asked for; nothing plays and nothing waits.
    void noOutputIsSaidOnceInTheEventLoop() {
        const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        const auto restore = qScopeGuard([&] { qputenv("SDL_AUDIODRIVER", driver); });
        const std::string click = ReadBytes(dir_.filePath("звуки/13.wav"));
        velaris::QtDesktop desktop(dir_.path().toStdString());
        int said = 0;
        Qt::HANDLE saidOn = nullptr;
        const auto unavailable = [&] {
            ++said;
            saidOn = QThread::currentThreadId();
        };
        desktop.PrepareSound(unavailable);
        QTRY_COMPARE(said, 1);
        QCOMPARE(saidOn, QThread::currentThreadId());
        desktop.PrepareSound(unavailable);
        QElapsedTimer timer;
        timer.start();
        desktop.PlayWav(click, 1);
        QVERIFY(timer.elapsed() < 10);
        QTest::qWait(50);
        QCOMPARE(said, 1);
    }
};

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
