#pragma once
// A serial port as the radio, keyer and TNC windows use one: port number or device path, a settings
// string ("9600,N,8,2"), handshaking, the RTS and DTR lines, open and close, output, and polled input.
// It runs on QSerialPort; the port number goes through the port map (platform().ports) and the lines
// through the key lines (platform().keyLines). Tests put a pseudo-terminal at the other end
// (testing::PseudoTerminal) and read the lines from the key lines' record.
#include "platform/KeyLines.h"
#include "platform/VbError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace tylog {

// A settings string taken apart: baud rate, parity letter (N, O, E, M, S), data bits (5 to 8) and stop
// bits (1, 1.5 or 2, as 10, 15, 20 tenths).
struct SerialSettings {
    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBitsTenths = 10;
};
// False when the text is no "baud,parity,data,stop" with values as above.
bool ParseSerialSettings(const QString& text, SerialSettings* out);

class SerialLine {
public:
    // Error numbers of the VbErrors thrown here.
    enum ErrorNumber {
        InvalidSetting = 380, // a settings string or handshaking value the port cannot take
        InvalidPort = 8002,   // no such port number or device
        PortInUse = 8005,     // the device is taken (or not ours to open), or the number is changed while open
        PortNotOpen = 8018,   // input, output or a line on a closed port
    };
    enum Handshake { NoHandshaking = 0, XOnXOff = 1, RTSHandshaking = 2, RTSXOnXOff = 3 };

    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // The port that opens: a number (1 to 10, through the port map) or a device path; the one set last
    // counts. Both throw PortInUse while the port is open; a number outside 1 to 10 throws InvalidPort.
    void setCommPort(int port);
    void setPortPath(const QString& path);
    // "COM3" for a port given by number, else the path.
    QString PortName() const;
    // The part of the program the port serves, as the operator would name it ("the radio"): another
    // part whose Open finds the device held here is told so ("COM1 (/dev/ttyS0) is in use by the
    // radio").
    void setUser(const QString& user) { user_ = user; }

    // Takes effect at once on an open port. A malformed string throws InvalidSetting; so does a rate
    // the open device refuses.
    QString Settings() const { return settings_; }
    void setSettings(const QString& settings);
    int Handshaking() const { return handshaking_; }
    void setHandshaking(int mode); // Handshake; other values throw InvalidSetting

    // What RTS and DTR are for. Keying lines (the default: a CW key, push-to-talk) must be switchable:
    // a device without modem lines refuses them at Open. Power lines (a radio's or TNC's interface
    // powered from the port) are a convenience: on such a device switching one on is a warning under
    // tylog.platform and the port opens and works.
    enum class LineUse { Keying, Power };
    void setLineUse(LineUse use) { lineUse_ = use; }
    LineUse lineUse() const { return lineUse_; }
    // The lines follow these at open and at once while open (through platform().keyLines); on a
    // closed port the value is only kept, and raised again at the next Open.
    bool RTSEnable() const { return rts_; }
    void setRTSEnable(bool on);
    bool DTREnable() const { return dtr_; }
    void setDTREnable(bool on);

    // Opens with the settings, handshaking and lines set, and HUPCL, so the kernel drops RTS and DTR
    // when the descriptor closes, however the process ends. Throws InvalidPort (no such device),
    // PortInUse (taken, or no permission), InvalidSetting (settings refused) or the lines' error; the
    // port is then closed. The description names the device and says why in the operator's words:
    // "COM3 (/dev/ttyS2): permission denied; the user needs the dialout group", no such device, in
    // use by another program or by which part of this one. Opening an open port reopens it.
    void Open();
    // Output still queued is thrown away first: a flow-controlled peer that stopped reading would
    // otherwise hold the close for the driver's closing timeout (30 s by default).
    void Close();
    bool PortOpen() const;

    // Queues the bytes and hands them to the device at once, as far as it takes them.
    void Output(const QByteArray& bytes);
    // Bytes written but not yet sent: those the device has not taken yet plus its own queue. A device
    // that takes nothing for a while (handshake held, nobody reading) leaves them queued here.
    int OutBufferCount();
    // Everything received so far, and its length; both fetch what the device holds first, so polling
    // sees the bytes without waiting for the event loop.
    QByteArray Input();
    int InBufferCount();

    // Runs from the event loop when bytes arrive (never inside Input or InBufferCount).
    std::function<void()> ReadyRead;
    // Runs from the event loop when the port fails (the other end hung up, the device went away); the
    // port is closed by then, since QSerialPort repeats a read error for as long as it stays open. A
    // failure found inside a call is thrown by that call instead. A read that finds nothing is no
    // failure: only a hang-up or an error of the device closes the port.
    std::function<void(const VbError&)> Error;
    // Runs just before the descriptor closes, whoever closes it (Close, Open again, a failure of the
    // device), while KeyHandle() is still valid: a keyer stops its keying thread here.
    std::function<void()> AboutToClose;

    // The open device's descriptor, for the key lines; -1 when closed.
    int NativeHandle() const;
    // The lines as the keying thread reaches them (KeyLines::SetLine): a descriptor of the handle's own
    // (one duplicate per open), which keeps the device open until the last copy of the handle goes.
    KeyLineHandle KeyHandle() const;

private:
    friend class PortDrain;
    class Port; // QSerialPort, with its read notification reachable
    void applySettings();
    void applyHandshaking();
    void onPortError(int error);
    bool deviceFailed() const;
    void fetch();
    void flushWhatFits();
    void requireOpen(const char* what) const;
    void setLine(ModemLine line, bool on);
    void closePort();
    VbError openFailure(const QString& path) const;
    QString deviceName(const QString& path) const;

    std::unique_ptr<Port> port_;
    QString user_;
    int commPort_ = 1;
    QString path_;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int handshaking_ = NoHandshaking;
    bool rts_ = false;
    bool dtr_ = false;
    LineUse lineUse_ = LineUse::Keying;
    int inCall_ = 0;        // inside a call of ours: errors are thrown, not passed to Error
    bool failed_ = false;   // a call's QSerialPort failure closed the port
    bool keepOutput_ = false; // the close that runs leaves the output queue to the kernel
    QString openPath_;        // the device the port has open
    QString failure_;
    QByteArray rescued_;    // bytes read before a failure closed the port
    mutable std::shared_ptr<const int> keyFd_; // the key handles' descriptor while open
};

// Closes `port` once what was written to it has left for the device, at most maxMs later, looking on
// an engine timer every 10 ms (at once first): for the last bytes a device must get (a keyer told to
// stop, a radio's closing command); without flow control they leave at the line's rate. What is still
// queued at the bound is thrown away, as Close does. Returns at once; the port is the drain's from
// here on, its events no longer run. An Open of the same device meanwhile closes it first, leaving
// what is queued to the kernel's close where no flow control can hold it. When the run ends first, the
// process's end closes the port, and the kernel sends what is queued before the lines drop (HUPCL).
void CloseWhenSent(std::unique_ptr<SerialLine> port, int maxMs);

} // namespace tylog
