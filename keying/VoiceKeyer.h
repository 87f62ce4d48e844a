#pragma once
// The voice keyer: F1 to F9 play their WAV messages while push-to-talk is keyed (the RTS or DTR line of
// its serial port, the parallel port, or both), and the F1 message can repeat after a pause. It reads
// KeyerSettings.Voice afresh at every use and nothing else; the voice window (PhoneFrm) is a view of
// those settings. Everything runs on the user-interface thread: "play" returns at once, and the end of
// the sound is found by a check on an engine timer, every 40 ms and at the sound's end. What the operator
// is told goes out as its signals (Keyers.cpp says it).
#include "keying/KeyingPort.h"
#include "keying/MediaControl.h"
#include "platform/EngineTimer.h"
#include "platform/SerialLine.h"
#include "platform/Session.h"

#include <QHash>
#include <QObject>

namespace tylog {

class VoiceKeyer : public QObject {
    Q_OBJECT
public:
    static constexpr int EndCheckMs = 40;

    VoiceKeyer();
    ~VoiceKeyer() override;

    // Plays the message of F1 (112) to F9 (120) with push-to-talk, cutting a message that plays (whose
    // push-to-talk stays keyed); other codes do nothing. The file is read and its sound made ready
    // before push-to-talk keys: a file that cannot play keys nothing and is said once (CannotPlay,
    // naming the key, the file and why). No error reaches the caller, and a failure after keying
    // leaves nothing keyed.
    void FKeyPhone(int KeyCode);
    bool Playing() const;  // the player's mode is "playing"
    void Stop();           // stops the message; the next end check releases push-to-talk
    void DisableRepeat();  // a repeat pause that runs ends without playing
    // (Re)opens the push-to-talk port of the settings, with both lines low, taking the keying port from
    // the CW keyer or the external keyer; a port that cannot be opened is told (PortRefused).
    void OpenPhonePort();
    // The push-to-talk line, port or parallel address was changed: what is keyed is released now.
    void KeyingChanged();
    // The voice window unloads: push-to-talk released, the port and the player closed, the timers
    // stopped. The next F-key starts again.
    void Unload();

    bool PortOpen() const { return port_.PortOpen(); }
    bool Keyed() const { return keyed_.Any(); }
    bool RepeatPending() const { return repeat_.Enabled(); }

signals:
    // A message's file cannot be played (the operator's words: the key, the file and why).
    void CannotPlay(const QString& text);
    // The push-to-talk port of the settings cannot be opened, and why.
    void PortRefused(const QString& why);

private:
    void keyPushToTalk();
    void tellUnplayable(int KeyCode, const QString& file, const QString& why);
    void scheduleEndCheck();
    void endCheck();
    void repeatTick();
    void closePort();
    void portLost(const VbError& e);

    MediaControl player_;
    SerialLine port_;
    EngineTimer endCheck_{"VoiceKeyer.endCheck"}; // the end of the message: every 40 ms, and at its end
    EngineTimer repeat_{"VoiceKeyer.repeat"};     // the pause before F1 plays again
    KeyedLines keyed_;                            // exactly what push-to-talk keyed
    QHash<QString, QString> told_;                // files said not to play, with the reason said
    UnkeyRegistration unkey_;
};

// The process's voice keyer, made on first use with its player (Keyers.cpp, with what it tells the
// operator).
VoiceKeyer& VoiceKeyerEngine();
// The voice keyer if it has been made, else null: what only reads or changes settings makes none (its
// player starts the sound system, which the first window should not wait for).
VoiceKeyer* VoiceKeyerIfMade();
// Drops the voice keyer (releasing what it keyed); the next use makes a new one. Never from inside one
// of its own calls.
void ResetVoiceKeyer();

} // namespace tylog
