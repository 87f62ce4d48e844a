#pragma once
// The radio link's engine: the radio's serial port, the poll timer and the poll's state. It reads only
// the settings value (RigSettings) and the radio type's row (RadioTypes.h, looked up from
// Station.RigType at Test and kept while it polls), and reports with Qt signals: what the radio window
// shows, and what goes up to the logging window (the decoded frequency and mode, the message line)
// once the radio window connects them (ConnectToLoggingWindow, RigControlfrm.h). It never reads a
// control, opens a dialog or creates a window, so tests drive it on a pseudo-terminal with no window
// loaded.
//
// The poll works in two phases, one a tick: a send tick puts the radio type's query on the line (only
// into an empty output buffer), the next tick reads what came back, decodes it (the row's decoder) and
// hands frequency and mode on. A reply read by byte position is taken only whole, its records counted
// from the first byte the radio sent: one still arriving, alone or after a backlog of whole ones,
// holds the next query back while its bytes keep coming and through a pause of the radio's as long as
// an answer is waited for (3 s and three polls), so that its rest is read with its head and never with
// the head of the next answer. A part whose rest has not come by then is dropped, and with it where the
// next record starts: the reading is realigned. A query then goes out only on a line that has been
// quiet since the last read, and a value goes up again only once two answers in a row have come whole,
// promptly and alone, and agree; a rest that comes later is never read. A part that a frequency change
// cut off is thrown away once whole.
//
// What stops band and mode following the radio is said once in the logging window's message line: a
// port that went away, a frequency change that failed (either leaves polling stopped), and a radio that
// no longer answers (polling goes on, and its return is said too).
//
// Commands to the radio (RadioEngineCommands.cpp) are sequences of steps on one engine timer: a drain
// (until the output buffer is empty, at most 2000 ms), a pause, a write, and for a frequency change
// the poll stopped before and started again after, resuming in the phase it stopped in. Callers return
// at once; nothing waits on the clock.
#include "platform/EngineTimer.h"
#include "platform/SerialLine.h"
#include "platform/Session.h"
#include "rig/BandRules.h"
#include "rig/RadioTypes.h"
#include "rig/RigDecoders.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tylog {

class RadioEngine : public QObject {
    Q_OBJECT
public:
    RadioEngine();
    ~RadioEngine() override;
    RadioEngine(const RadioEngine&) = delete;
    RadioEngine& operator=(const RadioEngine&) = delete;

    // Test: the radio type's row looked up and the settings string from the chosen values; for a
    // radio type, the port opened with the type's handshaking, the power line and the type's opening
    // bytes, one tick at once and the poll timer started. Nothing opens for "None" (or no type); a
    // type read from its status file (the Pegasus) polls the file.
    void Test();
    // End Test: polling stops and the port closes (the power line with it).
    void EndTest();
    // The window unloads: a type with closing bytes gets them while polling; then polling stops and
    // the port closes.
    void Unload();
    // One tick of the poll (the timer's, or Test's first).
    void Tick();
    // The mode source changed: no mode until the next decoded reply.
    void ClearMode() { Decoded.RigModeText.clear(); }

    // ChangeFrequency: while polling, the poll stops, the band plan's mode for the frequency goes out,
    // then the type's frequency command after its pauses, and the poll starts again. Turned away while
    // not polling or while another frequency change is on its way. Failures are told once ("Error
    // Changing Frequency"), and the poll then stays stopped.
    void ChangeFrequency(float mhz);
    // ChangeMode: a mode by name, or without one the band plan's mode for the frequency, for the
    // station's radio type as it is at the call; sent whether polling or not, after what is already on
    // its way. Failures: "Error Changing Mode".
    void ChangeMode(float mhz, const QString& mode);
    // The frequency test's raw command, written as it stands; a failure is silent.
    void SendRaw(const QByteArray& bytes);
    // A frequency change is on its way to the radio.
    bool Tuning() const { return tuning_; }
    // Whether a command (frequency or mode) has steps left.
    bool CommandRunning() const { return !steps_.empty(); }

    // The band plan's Extra rows (LoadBandPlanExtra), read when the radio window loads.
    std::vector<BandPlanRow> BandPlanExtra;

    // The row of the type the last Test looked up ("None"'s before any).
    const RadioType& Type() const { return *type_; }

    bool Polling() const { return poll_.Enabled(); }
    // Polled, or only paused for a frequency change on its way: the radio follows and can be tuned.
    bool Polled() const { return Polling() || tuning_; }
    SerialLine& Port() { return *port_; }
    EngineTimer& PollTimer() { return poll_; }

    // The poll's state. The decoded values live as long as the engine: a new Test, End Test or a
    // command does not reset them, nor the phase and the toggle.
    RigDecoded Decoded;
    QByteArray RigReplyBuffer; // what the current read tick read; emptied after every tick
    int RigQueryToggle = 0;    // the alternating types: 0 the frequency query goes out next, 1 the mode query
    int RigPollPhase = 0;      // 0 the next tick sends, 1 it reads

signals:
    // What the radio window shows.
    // Test with a radio type: frequency and mode "No Response", End Test enabled, "Polling Rig" shown.
    void PollingStarts();
    // The port did not open: the operator is told (and may correct the settings, inside the signal);
    // the engine then looks at the port again.
    void PortOpenFailed(const QString& why);
    // Polling did not start after all: End Test disabled, "Polling Rig" hidden.
    void PollingFailed();
    // End Test: the decoded and unprocessed texts emptied, End Test disabled, "Polling Rig" hidden.
    void PollingEnded();
    // A read tick decoded (or not) a reply: the values as they now stand and the bytes read.
    void ReplyRead(const tylog::RigDecoded& decoded, const QByteArray& reply);
    // The port went away while polling: polling has stopped.
    void PortLost(const QString& why);
    // The radio has stopped answering (polling goes on): frequency and mode "No Response".
    void NoResponse();

    // What goes up to the logging window: after every decoded reply the frequency (MHz, with "Use
    // Frequency") and the mode ("CW", "PH", "AM", "FM" or empty, unless the mode source is "Don't
    // Use"), as they now stand; and what its message line says.
    void FrequencyRead(float mhz);
    void ModeRead(const QString& mode);
    void Said(const QString& text);

    // A command failed: told in a notice the program does not wait for.
    void CommandFailed(const QString& text, const QString& title);

private:
    void openRigPort();
    void startPollTimer();
    void sendTick();
    void readTick();
    void decode();
    void readStatusFile();
    void portLost(const QString& why);
    void sayStopped(const QString& why);
    void tell(const QString& text, const char* title);
    void decodeInto(const QByteArray& reply, RigDecoded& d) const;
    void readFixedReply();
    bool readyToAsk();
    void setReplyAside(const QByteArray& arrived);
    void setRealigning(bool on);
    void forgetSeen();
    void realignOn(const QByteArray& in, const FixedReply& fixed);
    int quietReadsLimit() const;
    void heard(bool answered);
    void forgetReply();
    void dropReply(const char* what);
    void resetReading();
    void releasePower();
    void makePort();

    // One step of a command.
    struct CommandStep {
        enum Kind { Drain, Pause, Write, WritePegasus, ModeEnd, ResumePoll } kind = Drain;
        int ms = 0;
        QByteArray bytes = {};
        QString mode = {}; // a mode command's name, for its error
    };
    void queueMode(const RadioType& type, float mhz, QString mode);
    void runSteps();
    bool drainDone();
    void writeStep(const CommandStep& step);
    void commandPortLost(const QString& why);
    void dropCommand();

    std::deque<CommandStep> steps_;
    EngineTimer command_{QStringLiteral("RadioEngine.command")};
    std::uint32_t drainStart_ = 0;
    bool draining_ = false;
    bool tuning_ = false;

    std::unique_ptr<SerialLine> port_;
    EngineTimer poll_{QStringLiteral("RadioEngine.poll")};
    const RadioType* type_ = &RadioTypeNamed(QString());
    UnkeyRegistration unkey_;
    bool lost_ = false;     // the port went away since the last Test
    QString pegasusTold_;   // why the status file did not read, as said last

    // A reply read by byte position, as it arrives.
    QByteArray partReply_;   // what has come of it so far
    int partWaited_ = 0;     // read ticks in a row that brought none of it
    bool partStale_ = false; // it began before a frequency change: once whole, it is thrown away
    QByteArray lastQuery_;   // what the last send tick wrote (an echoing type's answer repeats it)

    // Realigning after a part was dropped (where the next record starts is not known).
    bool realigning_ = false;
    bool realignAsked_ = false;                // a query went out on a quiet line, its answer awaited
    int realignReads_ = 0;                     // read ticks since it went out
    QByteArray realignAnswer_;                 // what has come of its answer
    std::optional<RigDecoded> realignSeen_[2]; // the last such answer's values, by query (RigQueryToggle)

    // Silence: read ticks in a row that brought nothing while a query was out.
    bool queryOut_ = false;
    int silentReads_ = 0;
    bool silenceSaid_ = false;
};

// What the logging window's message line says when polling has stopped (the port went away, a
// frequency change failed), with the reason.
QString RadioStoppedText(const QString& why);

// The folder of the Ten Tec Pegasus exchange files: $TYLOG_PEGASUS when set, else "Pegasus" in the data
// folder.
QString PegasusFolder();

} // namespace tylog
