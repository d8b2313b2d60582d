// The Qt backend's sound and settings folder, offscreen, on a machine without
// a sound server: sounds stay silent, one line says so, nothing crashes, and
// the settings file lands in the user's configuration folder.
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "resources/resources.h"
#include "shell/platform.h"
#include "shell/platform_qt.h"

namespace {

// Runs the action with the process's standard error going to a file, and
// returns what was written there.
template <typename Action>
std::string CaptureStandardError(Action action)
{
    QTemporaryDir dir;
    std::string path = (dir.path() + "/stderr").toStdString();
    std::fflush(stderr);
    int saved = dup(2);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
    action();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

std::vector<std::uint8_t> Image(const char* name)
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    FindWaveResource(name, &data, &size);
    return std::vector<std::uint8_t>(data, data + size);
}

} // namespace

class SoundQtTest : public QObject {
    Q_OBJECT
private slots:
    void withoutADeviceEverySoundIsSilentWithOneLine()
    {
        std::vector<std::uint8_t> put = Image("PUT_WAV"), bomb = Image("BOMB_WAV");
        std::string said = CaptureStandardError([&] {
            PlatformPreloadSound(bomb.data(), bomb.size());
            PlatformPreloadSound(put.data(), put.size());
            for (int i = 0; i < 3; ++i) {
                PlatformPlaySound(nullptr, 0);
                PlatformPlaySound(put.data(), put.size());
                PlatformPlaySound(nullptr, 0);
                PlatformPlaySound(bomb.data(), bomb.size());
                QTest::qWait(20);
            }
            QtSoundShutdown();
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
        std::vector<std::uint8_t> truncated(put.begin(), put.begin() + 40);
        std::vector<std::uint8_t> longChunk = put;
        longChunk[54] = longChunk[55] = longChunk[56] = longChunk[57] = 0xFF; // data size
        std::vector<std::uint8_t> notPcm = put;
        notPcm[20] = 3;
        std::vector<std::uint8_t> empty(4, 0);
        std::string said = CaptureStandardError([&] {
            for (auto* image : {&truncated, &longChunk, &notPcm, &empty}) {
                PlatformPreloadSound(image->data(), image->size());
                PlatformPlaySound(image->data(), image->size());
            }
            QtSoundShutdown();
        });
        QCOMPARE(QString::fromStdString(said), QString());
    }

    void settingsLiveInTheUserConfigFolder()
    {
        QCOMPARE(QString::fromStdString(PlatformConfigDirectory()),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + "/kolvane");
        QCOMPARE(PlatformWriteProfileString("KOLVANE", "MINE", "12", "KOLVANE.INI"), 1);
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/kolvane/KOLVANE.INI"));
        QCOMPARE(PlatformGetProfileInt("KOLVANE", "MINE", 30, "KOLVANE.INI"), 12);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No sound server, whatever the machine has, and a folder of our own.
    qputenv("PULSE_SERVER", "unix:/nonexistent/kolvane-test-no-server");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    PlatformStartup(argc, argv);
    int code = 0;
    {
        SoundQtTest test;
        code = QTest::qExec(&test, argc, argv);
    }
    PlatformShutdown();
    return code;
}

#include "sound_qt_test.moc"
