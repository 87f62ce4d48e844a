#pragma once
// Spots from a TNC on a serial port (SerialLine): the port opened with the settings' serial values,
// handshaking and power line (RTS or DTR, dropped at Close Port, at unload and in the unkey step), text
// typed sent with CR, the command-mode character, and what arrives read on the tick for the engine's
// line framer.
#include "platform/Session.h"
#include "spotting/SpotSource.h"

#include <memory>

namespace tylog {

class SerialLine;

class TncSource : public SpotSource {
public:
    TncSource();
    ~TncSource() override;

    void Open() override;
    void Close() override;
    void Unload() override;
    void Send(const QString& text) override;
    // The settings' two hexadecimal digits as one character, while the port is open. Throws VbError for
    // digits that are none.
    bool SendCommandCharacter() override;
    void Poll() override;
    qint64 Available() const override { return received_.size(); }
    QByteArray Read(qint64 maxBytes) override;

    SerialLine& Port() { return *port_; }

private:
    void closePort();
    void ended();

    std::unique_ptr<SerialLine> port_;
    UnkeyRegistration powerRelease_; // the power line, dropped however the run ends
    QByteArray received_;            // read from the port and not yet taken
};

} // namespace tylog
