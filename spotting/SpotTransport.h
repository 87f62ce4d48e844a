#pragma once
// The ways spots arrive, as one table: each row the transport and the name PackSpot.txt stores and the
// spotting window lists. The settings' text is taken as a transport once, when it is set.
#include <QString>

namespace tylog {

// Unchosen: no text yet, or one that names none of them (spotting is then not "None" either).
enum class SpotTransport { Unchosen, None, Tnc, Telnet, PacketEngine };

struct SpotTransportRow {
    SpotTransport transport;
    const char* name;
};

// In the order the spotting window lists them.
inline constexpr SpotTransportRow SpotTransports[] = {{SpotTransport::None, "None"},
                                                      {SpotTransport::Tnc, "TNC"},
                                                      {SpotTransport::Telnet, "Telnet"},
                                                      {SpotTransport::PacketEngine, "AGW Packet Engine"}};

// The transport a name stands for, letter case ignored; Unchosen for any other text.
inline SpotTransport SpotTransportOf(const QString& name) {
    for (const SpotTransportRow& row : SpotTransports)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.transport;
    return SpotTransport::Unchosen;
}

// The chosen transport as PackSpot.txt keeps it: the text as stored (written back byte for byte) and
// the transport it stands for, taken from the text whenever it is set.
class TransportChoice {
public:
    TransportChoice() = default;
    TransportChoice(const QString& text) : text_(text), transport_(SpotTransportOf(text)) {}
    TransportChoice(const char* text) : TransportChoice(QString::fromLatin1(text)) {}
    const QString& Text() const { return text_; }
    SpotTransport Transport() const { return transport_; }
    bool Is(SpotTransport t) const { return transport_ == t; }
    friend bool operator==(const TransportChoice& a, const QString& b) { return a.text_ == b; }
    friend bool operator==(const TransportChoice& a, const char* b) { return a.text_ == QLatin1String(b); }

private:
    QString text_;
    SpotTransport transport_ = SpotTransport::Unchosen;
};

} // namespace tylog
