#pragma once
// Our driver of the external keyer device: its serial port and host mode, with the operations the
// keyer's callers rely on. It never waits on the line: the open's answers are steps on an engine timer
// with a bound (no echo in time -1, no answer to the open in time -3), and status bytes the device
// pushes are taken as they arrive (the port's ReadyRead) and whenever the status is asked for.
#include "keying/WinKeyProtocol.h"
#include "platform/EngineTimer.h"
#include "platform/SerialLine.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace tylog {

class WinKeyDevice : public QObject {
    Q_OBJECT
public:
    // How long each answer of the open may take.
    static constexpr int kAnswerTimeoutMs = 1000;
    // The longest a close waits for its last bytes to leave (three bytes take 28 ms at 1200 baud).
    static constexpr int kCloseDrainMs = 100;

    WinKeyDevice();
    ~WinKeyDevice() override; // closes the device
    WinKeyDevice(const WinKeyDevice&) = delete;
    WinKeyDevice& operator=(const WinKeyDevice&) = delete;

    // Opens the device on serial port `port`: the echo test, then host mode, whose answer is the
    // device's version byte. OpenDone tells the outcome later, from an engine timer step or the port's
    // event, never inside this call. An open under way or done already asks nothing more.
    void Open(int port);
    // Empties the device's buffer, ends host mode and closes the port; an open in progress is dropped
    // (its OpenDone never comes).
    void Close();

    // The operations of the open device; on a closed one they send nothing and give -9.
    int SetSpeed(int wpm);
    int SetWeight(int weight);
    int SetLeadTail(int lead, int tail);
    int SetRatio(int ratio);
    int SetPinConfig(int config);
    int SetMode(int mode);
    // A character to send: a code the device has no Morse for (below 0x20, which it would take as a
    // command, or above 0x7E) is not put on the line.
    int SendChar(int code);
    // The device's status after what it has sent so far (winkey::ReplyReader): below 5 it takes
    // another character, 0 it holds nothing unsent. A character just handed over counts as busy until
    // the device says otherwise. A status of 5 or more that the device has not repeated for
    // kStatusAskMs is asked for (the answer comes later), so a status byte lost on the line holds
    // nothing up. -9 when closed.
    int Status();
    static constexpr int kStatusAskMs = 500;
    int ClearBuffer();
    int Backspace();

    bool IsOpen() const { return phase_ == Phase::Open; }
    bool Opening() const { return phase_ == Phase::Opening || phase_ == Phase::Echo || phase_ == Phase::HostOpen; }
    int Port() const { return portNumber_; }
    // Why the port did not open at the last open, in the operator's words; empty when it opened.
    QString OpenFailure() const { return openFailure_; }

signals:
    // The outcome of Open: 0 and the version, or a negative code of winkey::Result and version 0
    // (the port is closed again).
    void OpenDone(int code, int version);
    // The open device's port failed (the other end went away): the device is closed by then.
    void Lost(const QString& why);

private:
    enum class Phase { Closed, Opening, Echo, HostOpen, Open };

    void makePort();
    void step();
    void pump();
    void ask(const QByteArray& request, Phase next);
    void finishOpen(int code, int version = 0);
    void closePort(const QByteArray& lastWords);
    void lost(const QString& why);
    int send(const QByteArray& bytes);
    std::uint32_t now() const;

    std::unique_ptr<SerialLine> port_;
    QString openFailure_;
    winkey::ReplyReader reader_;
    EngineTimer step_{QStringLiteral("WinKeyDevice.step")};
    Phase phase_ = Phase::Closed;
    bool awaitingOpen_ = false; // an OpenDone is owed
    int pendingCode_ = 0;    // the result of an open that failed before its first step
    std::uint32_t asked_ = 0; // when the awaited answer was asked for
    int version_ = 0;
    int portNumber_ = 0;
    bool charBusy_ = false;  // a character went out since the device last told its status
    std::uint32_t statusHeard_ = 0; // when the device last told its status, or was asked for it
};

} // namespace tylog
