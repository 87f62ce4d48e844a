#pragma once
// Spots from a DX cluster over Telnet (TcpLink): the host and port of the settings, text typed sent with
// CR LF, and what arrives read a share at a time for the engine's line framer. A tick without anything
// received tells the engine the cluster is quiet, so a prompt that waits for the operator is shown.
#include "spotting/SpotSource.h"

#include <memory>

namespace tylog {

class TcpLink;

class TelnetSource : public SpotSource {
public:
    TelnetSource();
    ~TelnetSource() override;

    // Connects to SpottingSettings' Telnet host and port; a host missing or a port outside 1 to 65535
    // is refused at once.
    void Open() override;
    void Close() override;
    void Unload() override;
    // While the link is not up yet, says so instead.
    void Send(const QString& text) override;
    void Poll() override;
    qint64 Available() const override;
    QByteArray Read(qint64 maxBytes) override;

    TcpLink& Link() { return *link_; }

private:
    void refuse();

    std::unique_ptr<TcpLink> link_;
    bool arrivedSinceTick_ = false;
};

} // namespace tylog
