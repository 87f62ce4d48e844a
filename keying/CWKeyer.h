#pragma once
// The CW keyer: sends Keyer.CWBuffer as Morse on the RTS or DTR line of its serial port or on
// the parallel port, or hands it over to the external keyer (HandOver), and sends the function-key
// messages.
// It reads only KeyerSettings.CW and the sending state of Keyer (KeyerState.h), owns its serial port,
// the keying thread and the F1 repeat timer, and reaches the logging window only through its link.
//
// A run (Keyer.CWSending) takes CWBuffer one character at a time on the user-interface thread: each
// character becomes a job of the keying thread (its schedule worked out from the settings at that
// moment), which holds the character it keys plus one handed ahead, so characters follow each other
// without a gap. "!" and characters that key nothing take no time: while a character is keyed they
// wait for its end, and the keyed character after them is handed ahead meanwhile; at that end they
// pass, in their place in the text ("!" logs the contact there). What is handed ahead (and what passes
// before it) stays at the front of CWBuffer until it starts, so the echo and Backspace see it as
// unsent; emptying or cutting the buffer takes it back (CWBufferCut).
#include "keying/KeyingPort.h"
#include "platform/EngineTimer.h"
#include "platform/KeyingThread.h"
#include "platform/SerialLine.h"
#include "platform/Session.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tylog {

class CWKeyer : public QObject {
    Q_OBJECT
public:
    CWKeyer();
    ~CWKeyer() override; // stops the keying thread, releases what it keyed and closes the port

    // Empties CWBuffer and, unless the keying type is none, puts the message of a function key's code
    // there with its macros filled and sends it (a run in progress goes on with it). F1 (112) arms
    // its repeat when the repeat seconds are above 0: the interval starts when the run ends, or with
    // the external keyer when the whole message has been handed to the device.
    void FKeyCW(int KeyCode);
    // Sends CWBuffer: with the external keyer all of it at once, else in a run (nothing happens
    // when one is in progress: it takes what is added).
    void LoopThroughCWBuffer();
    // The buffer was emptied or cut from outside: the character handed ahead is taken back unless
    // it is still the buffer's first. Emptied while the run waits behind a key call that did not
    // answer (KeyingChanged), the run ends at once and none of it is keyed.
    void CWBufferCut();
    // Stops the F1 repeat (a key in the logging window); the buffer was emptied with it.
    void DisableCWRepeat();

    // Opens the serial port of the settings with both lines off, closing the one open first (and
    // taking the port from the voice keyer); port "0" leaves it closed. False, with PortRefused
    // told, when the port cannot be opened; a run then ends.
    bool ReopenPort();
    // Closes the serial port, releasing what was keyed (the CW window's unload).
    void ClosePort();
    bool PortOpen() const { return comm_.PortOpen(); }

    // The keying option or the parallel address changed: a character being keyed ends now, its line
    // released, and the run goes on under the new choice. A line that does not answer the release
    // (its call stuck in the device) ends the run, said once; the keying thread lets it go when the
    // call comes back, and the characters of a later run wait for that (or end with an emptied
    // buffer, CWBufferCut).
    void KeyingChanged();
    // Speed, word space or timing changed: the character handed ahead is worked out again.
    void TimingChanged();

    // Counts CalibrationSteps of the counting loop on this thread and sets
    // KeyerSettings.CW.LoopsPer60ms from the time taken; returns it.
    double CalibrateCWLoop();

    // The external keyer's hand-over that HandOver asked for has ended: an armed F1 repeat's interval
    // starts now.
    void HandOverEnded();

    const EngineTimer& RepeatTimer() const { return repeat_; }
    // Characters taken from CWBuffer and not yet done (keyed, passing, handed ahead), and whether one
    // keyed character waits behind the one being keyed (the run then takes nothing more for now).
    int Held() const;
    bool HoldsAhead() const;

signals:
    // On the user-interface thread: a character of a run has been keyed (or passed: "!", one that
    // keys nothing), in the order of the text.
    void CharacterDone(QChar c);
    // A run ended (CWSending back to 0).
    void RunEnded();
    // A run has taken all of CWBuffer and would take another character now: what a handler adds to
    // CWBuffer is taken at once (handed ahead while a character is keyed).
    void BufferWanted();
    // The port of the settings cannot be opened (the keyer is back in a steady state), with the
    // device and why in the operator's words.
    void PortRefused(const QString& why);
    // With the external keyer: CWBuffer goes to the device (its Transmit); HandOverEnded follows.
    void HandOver();

private:
    struct Failure; // why a job's key failed, written on the keying thread
    // A character taken from CWBuffer: the one keyed first, then what passes at its end and the one
    // handed ahead; those after the first stay at the buffer's front (inBuffer) until they start.
    struct Taken {
        int tag; // the keying job's; 0 for a character that passes
        QChar c;
        bool keyed;
        bool inBuffer;
    };
    enum class Next { Job, Pass, Stop };

    void feed();
    qsizetype ahead() const;
    void passed(QChar c);
    Next prepare(QChar c, KeyingJob* job);
    std::function<void(bool)> keyFor(int type);
    void onJobDone(int tag, bool ok);
    void takeBackAhead();
    bool abortKeying();
    void abandonRun();
    void failRun(const QString& why);
    void endRun();
    void echo(const QString& text);
    void logEnteredContact();
    bool openPort();
    void closePort();
    void letGo();
    double stepsPerMs();
    int repeatIntervalMs() const;
    void repeatTick();

    QString refusal_; // why the port did not open, the last time it did not
    SerialLine comm_;
    KeyedLines keyed_;
    std::unique_ptr<KeyingThread> thread_;
    EngineTimer repeat_{QStringLiteral("CWKeyer.repeat")};
    UnkeyRegistration unkey_;
    std::shared_ptr<Failure> failure_;
    std::deque<Taken> held_;       // in the text's order, the one keyed first
    bool running_ = false;
    bool closing_ = false;        // the port closes on our own account
    bool stalled_ = false;        // the port's close found a key line that did not answer
    bool repeatAfterHandOver_ = false; // the F1 repeat starts when the external keyer's hand-over ends
    int nextTag_ = 0;
    double stepsPerMs_ = 0;       // the counting loop's speed on this PC, once measured
};

// The process's CW keyer, made on first use (Keyers.cpp, with what it tells the operator and its
// hand-over to the external keyer). CWKeyerIfMade does not make it. ResetCWKeyer drops it (a new run).
CWKeyer& CWKeyerEngine();
CWKeyer* CWKeyerIfMade();
void ResetCWKeyer();

} // namespace tylog
