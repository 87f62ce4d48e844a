#pragma once
// Playing WAV files. Whether a sound still plays is worked out from the file's own length (its header)
// and the platform clock: the sound system's reports arrive through the event loop, late or never
// (without a sound device some backends report "playing" forever), and the program waits for prompts
// without serving window events.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace tylog {

// A sound as the machine's output takes it: interleaved samples, each channel's sample of a frame in
// turn.
struct WaveSamples {
    enum Kind { Unsigned8, Signed16, Signed32, Float32 };
    Kind kind = Signed16;
    int rate = 0;     // frames a second
    int channels = 0;
    QByteArray data;  // whole frames only
};

// The length in ms of a WAV file's sound, from its header: the byte rate of its "fmt " chunk and the
// size of its "data" chunk, rounded up to the whole ms, so that a sound taken as ended has ended.
// False, with why in the operator's words when asked, when the file cannot be read (it must be a
// regular file, opened without waiting) or is no RIFF WAVE with both chunks.
bool WaveLengthMs(const QString& path, std::uint32_t* ms, QString* why = nullptr);

// The samples of a WAV file's sound, as the machine's output takes them: plain samples (8-bit unsigned,
// 16-, 24- or 32-bit signed, 32-bit floating; 24-bit ones widened to 32) of any channel count, the
// data chunk cut to what the file holds and to whole frames. False, with why in the operator's words,
// for anything else (a compressed encoding among them).
bool ReadWaveSamples(const QByteArray& file, WaveSamples* out, QString* why);

// One player: one sound at a time, a new one cuts the old.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Reads path (a regular file, opened without waiting) and makes its sound ready, so that Start
    // plays it at once: what must happen as the sound starts (push-to-talk) can wait for this. False,
    // with why in the operator's words, and nothing ready, when the file is missing, is no file, cannot
    // be read or is no WAV file whose length its header gives. What plays goes on meanwhile.
    bool Open(const QString& path, QString* why = nullptr);
    // Stops what plays, then starts the sound the last Open made ready. False when none is.
    bool Start();
    // Stops what plays, then opens and starts path.
    bool Play(const QString& path);
    void Stop();
    bool Playing() const;
    // Milliseconds left of the sound that plays; 0 when none plays.
    std::uint32_t RemainingMs() const;

protected:
    // The file's bytes as Open read them: a player that makes its sound from them does it here.
    virtual void prepareSound(const QString& path, const QByteArray& file) { (void)path, (void)file; }
    virtual void startSound(const QString& path) = 0;
    virtual void stopSound() = 0;

private:
    bool started_ = false;
    std::int64_t t0_ = 0;        // the keying clock's reading (us) at the start
    std::int64_t lengthUs_ = 0;
    QString ready_;              // the file Open made ready; empty: none
    std::int64_t readyUs_ = 0;   // its length
};

// The player on the machine's sound output (Qt Multimedia's audio sink). Without an output device it
// plays nothing and still times each sound by its length.
class QtWavePlayer : public WavePlayer {
public:
    QtWavePlayer();
    ~QtWavePlayer() override;

protected:
    void prepareSound(const QString& path, const QByteArray& file) override;
    void startSound(const QString& path) override;
    void stopSound() override;

private:
    class Output;
    // Made with the player: constructing it costs the sound system's start, which the first sound
    // should not wait for.
    std::unique_ptr<Output> output_;
    WaveSamples samples_; // the sound Open made ready; no frames when it cannot be heard
};

// Makes the players of the windows that play sounds.
class Sound {
public:
    virtual ~Sound() = default;
    virtual std::unique_ptr<WavePlayer> NewPlayer() = 0;
};

class QtSound : public Sound {
public:
    std::unique_ptr<WavePlayer> NewPlayer() override { return std::make_unique<QtWavePlayer>(); }
};

} // namespace tylog
