#pragma once
// The media control of the keyer windows: a wave player driven by command words, with the mode it
// reports (playing while the file's sound lasts on the platform clock).
#include "platform/WavePlayer.h"

#include <QString>
#include <memory>

namespace tylog {

class MediaControl {
public:
    // Makes its player at once, so that the first sound does not wait for the sound system's start.
    MediaControl();

    static constexpr int ModeNotOpen = 524;
    static constexpr int ModeStopped = 525;
    static constexpr int ModePlaying = 526;

    QString DeviceType;
    QString FileName;

    // "Open", "Play", "Stop" or "Close", letter case ignored. Open reads the file and makes its sound
    // ready, so that Play starts it at once; it throws VbError, the description saying why in the
    // operator's words ("there is no such file"), when the file is no playable WAV. Play without Open
    // and Stop or Close of nothing do nothing.
    void Command(const QString& command);
    // Stops the sound and forgets the file, as "Close" does; a failure is only logged, so a player
    // that is put away never fails its caller.
    void Close() noexcept;
    int Mode() const;
    // What is left of the sound that plays, in ms.
    std::uint32_t RemainingMs() const;

private:
    std::unique_ptr<WavePlayer> player_;
    QString opened_;
};

} // namespace tylog
