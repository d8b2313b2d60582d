// Sound on Qt Multimedia: each RIFF WAVE image is played from memory by an
// audio sink pulling from a buffer over its data chunk (no copy). The sink of
// an image is made once, on preload or first play, and kept for the run; a new
// sound stops the one playing first. Without an output device everything stays
// silent, with one line on the terminal.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <QThread>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/qt/platform_qt.h"

namespace {

struct WaveSound {
    const std::uint8_t* image = nullptr;
    QAudioFormat format;
    QByteArray samples; // a view of the image's data chunk
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QAudioSink> sink;
};

std::vector<std::unique_ptr<WaveSound>> sounds;
WaveSound* playing = nullptr;
bool deviceAsked = false;
bool noDeviceReported = false;

void IgnoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// The first question for the output device brings up the sound system, which
// without a server warns on the terminal in its own words; the game's one line
// below says it instead.
QAudioDevice OutputDevice()
{
    if (deviceAsked) return QMediaDevices::defaultAudioOutput();
    deviceAsked = true;
    QtMessageHandler previous = qInstallMessageHandler(IgnoreMessage);
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(previous);
    return device;
}

std::uint32_t Little(const std::uint8_t* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool SameTag(const std::uint8_t* p, const char* tag)
{
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

// Reads the format and finds the samples of a PCM image (8-bit unsigned or
// 16-bit signed); false for anything else or a chunk running past the end.
bool ParseWave(const std::uint8_t* image, std::size_t size, QAudioFormat* format,
               const std::uint8_t** data, std::size_t* dataSize)
{
    if (size < 12 || !SameTag(image, "RIFF") || !SameTag(image + 8, "WAVE")) return false;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* chunk = image + at;
        std::size_t length = Little(chunk + 4, 4);
        if (length > size - at - 8) return false;
        const std::uint8_t* body = chunk + 8;
        if (SameTag(chunk, "fmt ") && length >= 16) {
            std::uint32_t tag = Little(body, 2), channels = Little(body + 2, 2);
            std::uint32_t rate = Little(body + 4, 4), bits = Little(body + 14, 2);
            if (tag != 1 || channels < 1 || channels > 2 || rate == 0 || (bits != 8 && bits != 16))
                return false;
            format->setSampleRate(static_cast<int>(rate));
            format->setChannelCount(static_cast<int>(channels));
            format->setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            haveFormat = true;
        } else if (SameTag(chunk, "data")) {
            *data = body;
            *dataSize = length;
            return haveFormat;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

WaveSound* LoadSound(const std::uint8_t* image, std::size_t size)
{
    for (auto& s : sounds)
        if (s->image == image) return s->sink ? s.get() : nullptr;
    auto sound = std::make_unique<WaveSound>();
    sound->image = image;
    WaveSound* result = sound.get();
    sounds.push_back(std::move(sound));

    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    if (!ParseWave(image, size, &result->format, &data, &dataSize)) return nullptr;
    QAudioDevice device = OutputDevice();
    if (device.isNull()) {
        if (!noDeviceReported) std::fputs("kolvane: no audio output device, sounds are off\n", stderr);
        noDeviceReported = true;
        return nullptr;
    }
    result->samples = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                              static_cast<qsizetype>(dataSize));
    result->buffer = std::make_unique<QBuffer>();
    result->buffer->setData(result->samples);
    result->sink = std::make_unique<QAudioSink>(device, result->format);
    return result;
}

void StopPlaying()
{
    if (!playing) return;
    playing->sink->stop();
    playing->buffer->close();
    playing = nullptr;
}

} // namespace

void PlatformPlaySound(const std::uint8_t* image, std::size_t size)
{
    StopPlaying();
    if (!image) return;
    WaveSound* sound = LoadSound(image, size);
    if (!sound) return;
    sound->buffer->open(QIODevice::ReadOnly);
    sound->sink->start(sound->buffer.get());
    playing = sound;
}

void PlatformPreloadSound(const std::uint8_t* image, std::size_t size)
{
    if (image) LoadSound(image, size);
}

void QtSoundShutdown()
{
    StopPlaying();
    bool hadStreams = false;
    for (const auto& s : sounds) hadStreams = hadStreams || s->sink;
    sounds.clear();
    deviceAsked = false;
    // Closing a stream is finished by the sound server's thread a moment
    // later; if the program ends before that, the sound library's teardown at
    // exit races with it and sometimes crashes (measured: 1 in 12 runs with a
    // real device, none with this pause).
    if (hadStreams) QThread::msleep(50);
}
