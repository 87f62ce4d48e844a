#include "platform/WavePlayer.h"
#include "platform/Diagnostics.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace tylog {

namespace {
std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}
std::uint16_t le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}
// The keying clock: steady, and finer than the millisecond tick, whose steps would end a sound up to
// a millisecond early.
std::int64_t nowUs() { return platform().clock->SteadyMicros(); }
} // namespace

namespace {

// What a RIFF WAVE file's chunks say of its sound: its "fmt " chunk's fields and where its "data"
// chunk's bytes lie (as many as the file holds of what the chunk claims).
struct WaveLayout {
    int tag = 0, channels = 0, bits = 0; // tag: an extensible format's sub-format already read
    std::uint32_t rate = 0, byteRate = 0;
    qint64 dataAt = 0, dataHeld = 0;
};

// Walks the chunks, which follow one another each padded to an even size. The data chunk may come
// last and be the bulk of the file, so it is found, not read. False for anything but a RIFF WAVE file
// with a format chunk before its data chunk.
bool findWaveChunks(QIODevice& d, WaveLayout* w) {
    char head[12];
    if (d.read(head, 12) != 12 || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0) return false;
    bool format = false;
    for (;;) {
        char chunk[8];
        if (d.read(chunk, 8) != 8) return false;
        const std::uint32_t size = le32(chunk + 4);
        const qint64 body = d.pos();
        if (memcmp(chunk, "data", 4) == 0) {
            if (!format) return false;
            w->dataAt = body;
            // A header written before the recording ended may claim more than the file holds.
            w->dataHeld = std::min<qint64>(size, d.size() - body);
            return true;
        }
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return false;
            char fmt[26];
            const qint64 got = d.read(fmt, std::min<qint64>(size, sizeof fmt));
            if (got < 16) return false;
            w->tag = le16(fmt);
            w->channels = le16(fmt + 2);
            w->rate = le32(fmt + 4);
            w->byteRate = le32(fmt + 8);
            w->bits = le16(fmt + 14);
            // An extensible format names its encoding in the first two bytes of its sub-format.
            if (w->tag == 0xFFFE && got >= 26) w->tag = le16(fmt + 24);
            format = true;
        }
        const qint64 next = body + size + (size & 1);
        if (next > d.size() || !d.seek(next)) return false;
    }
}

} // namespace

namespace {
// The sound's length from a WAV file's chunks, rounded up to the whole ms.
bool measure(QIODevice& d, std::uint32_t* ms) {
    WaveLayout w;
    if (!findWaveChunks(d, &w) || w.byteRate == 0) return false;
    *ms = static_cast<std::uint32_t>((w.dataHeld * 1000 + w.byteRate - 1) / w.byteRate);
    return true;
}
const char* const kNoWave = "it is no WAV file whose length can be told";
} // namespace

bool WaveLengthMs(const QString& path, std::uint32_t* ms, QString* why) {
    QString reason;
    const int fd = OpenRegularFile(path, &reason);
    QFile f;
    const bool opened = fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (fd >= 0 && !opened) ::close(fd);
    if (opened && measure(f, ms)) return true;
    if (why) *why = opened ? QString::fromLatin1(kNoWave) : reason;
    return false;
}

bool ReadWaveSamples(const QByteArray& file, WaveSamples* out, QString* why) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        *why = QStringLiteral("it is no WAV file");
        return false;
    }
    QBuffer device;
    device.setData(file);
    WaveLayout w;
    if (!device.open(QIODevice::ReadOnly) || !findWaveChunks(device, &w)) {
        *why = QStringLiteral("it has no format and sound chunks");
        return false;
    }
    if (w.tag != 1 && w.tag != 3) {
        *why = QStringLiteral("its sound is compressed (encoding %1); save it as plain (PCM) samples").arg(w.tag);
        return false;
    }
    const bool floating = w.tag == 3;
    const int bits = w.bits, channels = w.channels;
    if (floating ? bits != 32 : bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        *why = QStringLiteral("its samples of %1 bits are not ones it can play").arg(bits);
        return false;
    }
    if (channels < 1 || channels > 32 || w.rate < 1 || w.rate > 768000) {
        *why = QStringLiteral("its format (%1 channels at %2 a second) is not one it can play").arg(channels).arg(w.rate);
        return false;
    }
    const qint64 frame = qint64(channels) * (bits / 8);
    const qint64 frames = w.dataHeld / frame;
    const char* const from = file.constData() + w.dataAt;
    out->rate = static_cast<int>(w.rate);
    out->channels = channels;
    if (bits == 24) {
        out->kind = WaveSamples::Signed32;
        out->data.resize(frames * channels * 4);
        char* to = out->data.data();
        for (qint64 i = 0; i < frames * channels; ++i, to += 4) {
            to[0] = 0;
            memcpy(to + 1, from + i * 3, 3);
        }
    } else {
        out->kind = floating     ? WaveSamples::Float32
                    : bits == 8  ? WaveSamples::Unsigned8
                    : bits == 16 ? WaveSamples::Signed16
                                 : WaveSamples::Signed32;
        out->data = QByteArray(from, frames * frame);
    }
    return true;
}

bool WavePlayer::Open(const QString& path, QString* why) {
    ready_.clear();
    QByteArray file;
    QString reason;
    if (ReadRegularFile(path, &file, &reason) != FileFailure::None) {
        if (why) *why = reason;
        return false;
    }
    QBuffer device(&file);
    std::uint32_t ms = 0;
    if (!device.open(QIODevice::ReadOnly) || !measure(device, &ms)) {
        if (why) *why = QString::fromLatin1(kNoWave);
        return false;
    }
    prepareSound(path, file);
    ready_ = path;
    readyUs_ = static_cast<std::int64_t>(ms) * 1000;
    return true;
}

bool WavePlayer::Start() {
    Stop();
    if (ready_.isEmpty()) return false;
    startSound(ready_);
    started_ = true;
    t0_ = nowUs();
    lengthUs_ = readyUs_;
    return true;
}

bool WavePlayer::Play(const QString& path) {
    Stop();
    return Open(path) && Start();
}

void WavePlayer::Stop() {
    if (!started_) return;
    started_ = false;
    stopSound();
}

std::uint32_t WavePlayer::RemainingMs() const {
    if (!started_) return 0;
    const std::int64_t left = t0_ + lengthUs_ - nowUs();
    return left > 0 ? static_cast<std::uint32_t>((left + 999) / 1000) : 0;
}

bool WavePlayer::Playing() const { return RemainingMs() > 0; }

namespace {

QAudioFormat::SampleFormat formatOf(WaveSamples::Kind kind) {
    switch (kind) {
    case WaveSamples::Unsigned8: return QAudioFormat::UInt8;
    case WaveSamples::Signed16: return QAudioFormat::Int16;
    case WaveSamples::Signed32: return QAudioFormat::Int32;
    case WaveSamples::Float32: return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

} // namespace

// The machine's sound output over Qt Multimedia's audio sink. Samples are handed to the sink as they
// are; no media pipeline decodes the file: Qt's media player could hang the program for good when a
// message replaced one just started (its pipeline's threads and the caller deadlocked on each other's
// locks).
class QtWavePlayer::Output {
public:
    // The first look at the devices starts the sound system's connection: done here, with the player,
    // so that the first message does not wait for it.
    Output() { (void)QMediaDevices::defaultAudioOutput(); }
    ~Output() { Stop(); }

    // Plays the samples, cutting what plays.
    void Start(const WaveSamples& sound) {
        Stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return; // nothing to hear it on; the player still times the sound
        QAudioFormat format;
        format.setSampleRate(sound.rate);
        format.setChannelCount(sound.channels);
        format.setSampleFormat(formatOf(sound.kind));
        samples_.setData(sound.data);
        samples_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(&samples_);
    }

    void Stop() {
        if (sink_) sink_->stop();
        sink_.reset();
        samples_.close();
    }

private:
    QBuffer samples_; // before the sink, which reads it until it is destroyed
    std::unique_ptr<QAudioSink> sink_;
};

QtWavePlayer::QtWavePlayer() : output_(std::make_unique<Output>()) {}

QtWavePlayer::~QtWavePlayer() = default;

void QtWavePlayer::prepareSound(const QString& path, const QByteArray& file) {
    samples_ = {};
    QString why;
    if (ReadWaveSamples(file, &samples_, &why)) return;
    samples_ = {};
    // Timed by its length all the same (push-to-talk keys dead air): said once a file and reason.
    static QSet<QString> told;
    if (told.size() < 64 && !told.contains(path + why)) {
        told.insert(path + why);
        qCWarning(lcPlatform).noquote() << "cannot play" << path << why;
        platform().dialogs->Notice("The sound " + path + " cannot be heard: " + why + ".", "No Sound");
    }
}

void QtWavePlayer::startSound(const QString& path) {
    (void)path;
    if (samples_.channels > 0) output_->Start(samples_);
}

void QtWavePlayer::stopSound() { output_->Stop(); }

} // namespace tylog
