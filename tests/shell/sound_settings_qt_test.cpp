// The Qt backend's sound and settings, offscreen, on a machine without a
// sound server: sounds stay silent, one line says so, nothing crashes; the
// settings file lands in the user's configuration folder, and whatever it says
// of the window, the real window comes up where it can be seen.
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "resources/resources.h"
#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "tests/support/qt_test_main.h"

namespace {

// Runs the action with the process's standard error going to a file, and
// returns what was written there.
template <typename Action>
std::string CaptureStandardError(Action action)
{
    // The redirect works on descriptor 2 itself, so text written by the C library, Qt or any other
    // library in the process is caught alike. The folder deletes itself on return, after the
    // result has been read.
    QTemporaryDir dir;
    std::string path = (dir.path() + "/stderr").toStdString();
    // Text buffered before the action must leave for the real standard error now, or it would turn
    // up in the captured result.
    std::fflush(stderr);
    int saved = dup(2);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
    action();
    // The second flush has to come before descriptor 2 is put back; otherwise the action's
    // buffered text would miss the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// Returns a copy of the named sound, so a test can cut or overwrite bytes without touching the
// resource.
std::vector<std::uint8_t> Image(const char* name)
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    FindWaveResource(name, &data, &size);
    return std::vector<std::uint8_t>(data, data + size);
}

} // namespace

// The slots share one process, and with it the platform state, the environment and the settings
// file, so each test puts back what it changes before the next one runs.
class SoundSettingsQtTest : public QObject {
    Q_OBJECT
private slots:
    void withoutADeviceEverySoundIsSilentWithOneLine()
    {
        std::vector<std::uint8_t> put = Image("PUT_WAV"), bomb = Image("BOMB_WAV");
        std::string said = CaptureStandardError([&] {
            PlatformPreloadSound(bomb.data(), bomb.size());
            PlatformPreloadSound(put.data(), put.size());
            // Twelve plays in three rounds, with the event loop running for 20 ms after each round
            // so that delayed messages still fall inside the capture. A notice given per play or
            // per sound would show up as extra lines.
            for (int i = 0; i < 3; ++i) {
                PlatformPlaySound(nullptr, 0);
                PlatformPlaySound(put.data(), put.size());
                PlatformPlaySound(nullptr, 0);
                PlatformPlaySound(bomb.data(), bomb.size());
                QTest::qWait(20);
            }
            QtSoundShutdown();
            // A play after shutdown and a second shutdown must add no text either, since the whole
            // capture is compared below.
            PlatformPlaySound(put.data(), put.size());
            QtSoundShutdown();
        });
        QCOMPARE(QString::fromStdString(said),
                 QStringLiteral("kolvane: no audio output device, sounds are off\n"));
    }

    // Images the player cannot read are skipped without a word.
    void brokenImagesAreSkipped()
    {
        std::vector<std::uint8_t> put = Image("PUT_WAV");
        // Forty bytes end before the data size field at offset 54, so no samples are left.
        std::vector<std::uint8_t> truncated(put.begin(), put.begin() + 40);
        std::vector<std::uint8_t> longChunk = put;
        // The size becomes 4294967295, far more than the bytes that follow it.
        longChunk[54] = longChunk[55] = longChunk[56] = longChunk[57] = 0xFF; // data size
        std::vector<std::uint8_t> notPcm = put;
        // Offset 20 holds the WAV format tag, where 1 means PCM and 3 means floating point
        // samples.
        notPcm[20] = 3;
        std::vector<std::uint8_t> empty(4, 0);
        std::string said = CaptureStandardError([&] {
            for (auto* image : {&truncated, &longChunk, &notPcm, &empty}) {
                PlatformPreloadSound(image->data(), image->size());
                PlatformPlaySound(image->data(), image->size());
            }
            QtSoundShutdown();
        });
        // An empty capture also rules out the missing-device line.
        QCOMPARE(QString::fromStdString(said), QString());
    }

    void settingsLiveInTheUserConfigFolder()
    {
        QCOMPARE(QString::fromStdString(PlatformConfigDirectory()),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + "/kolvane");
        QCOMPARE(PlatformWriteProfileString("KOLVANE", "MINE", "12", "KOLVANE.INI"), 1);
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/kolvane/KOLVANE.INI"));
        // The fallback of 30 differs from the stored 12, so a failed read cannot pass for a good
        // one.
        QCOMPARE(PlatformGetProfileInt("KOLVANE", "MINE", 30, "KOLVANE.INI"), 12);

        // A relative XDG_CONFIG_HOME names no folder: ~/.config is used.
        const QByteArray given = qgetenv("XDG_CONFIG_HOME");
        // QCOMPARE leaves the function on failure; the guard restores the variable even then, and
        // later tests build their paths from it.
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", given); });
        for (const char* relative : {"relative/config", "./config", "config"}) {
            qputenv("XDG_CONFIG_HOME", relative);
            QCOMPARE(QString::fromStdString(PlatformConfigDirectory()),
                     QDir::homePath() + "/.config/kolvane");
        }
    }

    void windowFromTheFileStaysOnTheDesktop_data()
    {
        QTest::addColumn<QString>("windowSize");
        QTest::addColumn<QRect>("client"); // x, y of the outer window; client size
        // At x = -100, 540 of the 640 columns are still visible, so the placement must be kept
        // unchanged.
        QTest::newRow("reachable, partly off the left") << "-100,20,640,440" << QRect(-100, 20, 640, 440);
        QTest::newRow("two numbers") << "100,50" << QRect(100, 50, 640, 440);
        // A null rectangle marks a row with no exact expected placement; the test then checks only
        // the limits.
        QTest::newRow("far away and huge") << "-99999,99999,100000,-5" << QRect();
        QTest::newRow("all zero") << "0,0,0,0" << QRect();
    }

    void windowFromTheFileStaysOnTheDesktop()
    {
        QFETCH(QString, windowSize);
        QFETCH(QRect, client);
        // A fixed desktop size makes the expected numbers independent of the real screen.
        PlatformOverrideDesktopSize(1024, 768);
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/kolvane";
        QDir().mkpath(folder);
        QFile file(folder + "/KOLVANE.INI");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[KOLVANE]\nWINDOWSIZE=" + windowSize + "\n").toUtf8());
        file.close();

        QVERIFY(OpenMainWindow());
        PlatformShowWindow(MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        PlatformRect outer{};
        PlatformGetWindowRect(MainWindow, &outer);
        if (!client.isNull()) {
            QCOMPARE(QRect(outer.left, outer.top, ClientWidth, ClientHeight), client);
        } else {
            QVERIFY(ClientWidth >= 1 && ClientWidth <= 1024);
            QVERIFY(ClientHeight >= 1 && ClientHeight <= 768);
            // A grip of the window, its top edge included, stays on the desktop.
            const int across = std::min(outer.right, 1024) - std::max(outer.left, 0);
            const int down = std::min(outer.bottom, 768) - std::max(outer.top, 0);
            // The overlap is negative when the window lies wholly outside. The lower bound shrinks
            // with the window, so one narrower than 32 must be visible across its full width.
            QVERIFY(across >= std::min(32, outer.right - outer.left));
            QVERIFY(down >= std::min(16, outer.bottom - outer.top));
            // The overlap alone is not enough: a top of -400 with a bottom of 40 overlaps by 40
            // rows, yet the top edge is out of reach.
            QVERIFY(outer.top >= -16);
        }
        QtResetForTest();
        PlatformOverrideDesktopSize(0, 0);
        QFile::remove(folder + "/KOLVANE.INI");
    }

    // Maximised, and minimised after that, the window saves the place and
    // size it has when restored.
    void aMaximisedWindowSavesItsNormalPlacement()
    {
        PlatformOverrideDesktopSize(1024, 768);
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/kolvane";
        // Without a file the window opens at its default placement, which the first save below
        // records.
        QFile::remove(folder + "/KOLVANE.INI");
        auto windowSize = [&folder] {
            QFile file(folder + "/KOLVANE.INI");
            if (!file.open(QIODevice::ReadOnly)) return QString();
            // The prefix is 11 characters long. A missing file or key gives an empty string, which
            // fails the first comparison.
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith("WINDOWSIZE=")) return QString::fromUtf8(line.mid(11));
            return QString();
        };
        QVERIFY(OpenMainWindow());
        PlatformShowWindow(MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        SaveSettings();
        const QString normal = windowSize();
        // The default is centred: (1024 - 640) / 2 = 192 and (768 - 440) / 2 = 164.
        QCOMPARE(normal, QString("192,164,640,440"));

        QtMainWindowWidget()->showMaximized();
        // The resize may arrive later through the event loop. Waiting for it ensures the save
        // happens while maximised, as saving too early would match trivially.
        QTRY_VERIFY(ClientWidth > 640);
        SaveSettings();
        QCOMPARE(windowSize(), normal);
        QtMainWindowWidget()->showMinimized();
        QTRY_COMPARE(WindowMinimized, 1);
        SaveSettings();
        QCOMPARE(windowSize(), normal);
        QtResetForTest();
        PlatformOverrideDesktopSize(0, 0);
        QFile::remove(folder + "/KOLVANE.INI");
    }
};

int main(int argc, char** argv)
{
    // No sound server, whatever the machine has.
    qputenv("PULSE_SERVER", "unix:/nonexistent/kolvane-test-no-server");
    return RunQtTest<SoundSettingsQtTest>(argc, argv);
}

#include "sound_settings_qt_test.moc"
