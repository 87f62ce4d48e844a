#pragma once
// Spots from the packet engine (PacketEngineClient): registration with the own call, the frames it
// monitors or a connected station sends, shown as the terminal shows them, and the station connected to:
// ":C CALL" connects, ":D" disconnects, other text goes to the station connected.
#include "spotting/SpotSource.h"

#include <memory>

namespace tylog {

class PacketEngineClient;

class PacketEngineSource : public SpotSource {
public:
    PacketEngineSource();
    ~PacketEngineSource() override;

    // Registers Station.OwnCall; without one, says so and starts nothing.
    void Open() override;
    // Disconnects the station connected, if any, then ends the registration.
    void Close() override;
    void Unload() override;
    // Typed text (SendTyped) once registered since Open Port.
    void Send(const QString& text) override;
    void Poll() override;
    bool TakeFrame() override;

    // The packet engine's commands (":C CALL", ":D") and text for the station connected.
    void SendTyped(const QString& text);
    const QString& ConnectedCall() const { return connectedCall_; }
    PacketEngineClient& Client() { return *client_; }

private:
    void started(bool accepted);
    void show(int kind, const QString& from, const QString& rawData);

    std::unique_ptr<PacketEngineClient> client_;
    QString connectedCall_;
    bool listening_ = false; // registered since Open Port, until Close Port
};

} // namespace tylog
