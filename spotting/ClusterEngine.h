#pragma once
// The spotting window's engine: the source of the chosen transport (SpotSource.h: a Telnet cluster, a
// serial TNC, the packet engine), picked at Open Port, the receive timer, the terminal's text, the
// line framing of Telnet's and the TNC's text and the repeat filter (SpotFraming.h), bounded passes
// over what arrives, and the hand-off of every spot to the logging window in use
// (loggingWindow().BandMapSpots). It reads the settings value SpottingSettings (SpotSettings.h), never a
// control; it reports with Qt signals, and the window shows what they tell (the terminal, "Listening",
// the caption, the message boxes and beeps).
#include "spotting/SpotFraming.h"
#include "spotting/SpotTransport.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace tylog {

class EngineTimer;
class PacketEngineClient;
class PacketEngineSource;
class SerialLine;
class SpotSource;
class TcpLink;
class TelnetSource;
class TncSource;
struct SpotFields;

class ClusterEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int ReceiveIntervalMs = 333;
    static constexpr int RedrawTicks = 360; // the band map is redrawn on the tick after this many without a spot
    // Lines or frames taken in one pass of the event loop; the rest follow a millisecond later, so a burst
    // never holds the loop for long.
    static constexpr int ItemsPerPass = 25;
    static constexpr int BytesPerPass = 8192;
    // A pass also ends once it has run this long: what a spot costs the logging window (its band map,
    // list and spectrum map) is not the engine's to know.
    static constexpr std::int64_t PassMicros = 4000;

    ClusterEngine();
    ~ClusterEngine() override; // as Unload
    ClusterEngine(const ClusterEngine&) = delete;
    ClusterEngine& operator=(const ClusterEngine&) = delete;

    // ---- What the window shows -------------------------------------------------------------------
    const QString& Terminal() const { return terminal_; }
    bool IsOpen() const { return open_; } // "Listening": a transport is open or being opened
    bool ReceiveTimerEnabled() const;
    const QString& AgwConnectedCall() const;
    int LabelUpdateTimeCounter() const { return labelUpdateTimeCounter_; }
    const QString& ReceiveBuffer() const { return framer_.Buffer(); }

    // ---- What the window asks --------------------------------------------------------------------
    // The terminal's whole text (the help of a transport).
    void ReplaceTerminal(const QString& text);
    // Open Port: the banner, then the source of the chosen transport opens (for the TNC with the serial
    // values in the settings, which the window gathers first); it stays the engine's source until the
    // next Open Port.
    void OpenPort();
    // Close Port: nothing unless open; then "** Port Closed **", the source closed, the timer stopped.
    void ClosePort();
    // The send box's Enter (after any Open Port), to the source it picked: the text with CR to the TNC,
    // with CR LF to the cluster, or as SendAgwText once the packet engine took the registration.
    void SendText(const QString& text);
    // The packet engine's commands (":C CALL", ":D") and text for the connected station.
    void SendAgwText(const QString& text);
    // The command-mode key: the TNC's command-mode character (the settings' two hexadecimal digits) when
    // the TNC port is open; false when nothing was to be sent. Throws VbError for digits that are none.
    bool SendCommandCharacter();
    // The window's unload: the packet engine told of the end, every source closed without a message.
    void Unload();

    // ---- For tests and benchmarks: the device of each source -------------------------------------
    TcpLink& Telnet();
    SerialLine& Tnc();
    PacketEngineClient& PacketEngine();
    // Bytes of the Telnet link or the TNC taken into the receive buffer since Open Port.
    qint64 BytesTakenIn() const { return takenIn_; }

signals:
    // Raised after the handler that changed them, once each.
    void TerminalChanged();
    void OpenChanged();
    void CaptionChanged(const QString& caption);
    // The packet engine could not be started: the window shows itself (modeless) so the operator reads why.
    void ShowWindow();
    // What the operator is told at once, where it happens: a beep, and a message box to acknowledge.
    void BeepAsked();
    void MessageAsked(const QString& prompt, const QString& title);

private:
    SpotSource* sourceFor(SpotTransport transport) const;
    std::array<SpotSource*, 3> sources() const;
    void listenTo(SpotSource& source);
    void changed() { terminalChanged_ = true; }
    void append(const QString& text);
    void report();
    void setOpen(bool open);

    void tick();
    void continuePass();
    bool passIsOver(std::int64_t startMicros, int items) const;
    void arrived();
    bool takeShare();
    bool processReceived(); // one pass; true when more is waiting
    void dropReceived();
    bool framePass();       // one pass, the next a millisecond later when more is waiting
    void linkEnded();       // what came before the end is framed, pass by pass; then Close Port
    void handleLine(const QString& line);
    void showSpot(const QString& line, qsizetype dxAt);
    void forwardSpot(const SpotFields& fields);

    std::unique_ptr<TelnetSource> telnet_;
    std::unique_ptr<TncSource> tnc_;
    std::unique_ptr<PacketEngineSource> packet_;
    SpotSource* source_ = nullptr;       // the one Open Port picked
    std::unique_ptr<EngineTimer> timer_; // the receive timer
    std::unique_ptr<EngineTimer> more_;  // the next pass of a burst

    QString terminal_;
    LineFramer framer_;
    qint64 takenIn_ = 0;
    bool cutSaid_ = false; // a line cut at the limit was said on this connection
    bool ending_ = false;  // the link ended: Close Port once what came before it is framed
    int labelUpdateTimeCounter_ = 0;
    bool open_ = false;
    bool terminalChanged_ = false;
    bool openChanged_ = false;
    int depth_ = 0; // handlers running: the window hears of changes when the outermost one ends
};

} // namespace tylog
