#pragma once
// One way spots arrive, as the cluster engine (ClusterEngine.h) drives it: Open Port, Close Port, the
// send box, the receive tick and the window's unload. A source owns its device and says its own texts
// (banners, refusals, its messages and beeps) through the signals below; the engine keeps the terminal,
// frames what a source gives and hands the spots on. Telnet and the TNC give text for the engine's line
// framer (Available, Read); the packet engine gives frames (TakeFrame).
#include <QByteArray>
#include <QObject>
#include <QString>

namespace tylog {

class SpotSource : public QObject {
    Q_OBJECT
public:
    SpotSource() = default;
    ~SpotSource() override = default;
    SpotSource(const SpotSource&) = delete;
    SpotSource& operator=(const SpotSource&) = delete;

    // Open Port: starts from the settings; the outcome is told by signal (Listening, Failed, Unavailable).
    virtual void Open() = 0;
    // Close Port: the link ends, with the goodbye the transport has.
    virtual void Close() = 0;
    // The window's unload: the link ends without a word to the window.
    virtual void Unload() = 0;
    // The send box's Enter.
    virtual void Send(const QString& text) = 0;
    // The command-mode key; false when there is none to send now.
    virtual bool SendCommandCharacter() { return false; }
    // The receive timer's tick.
    virtual void Poll() {}

    // Received text not yet taken, and up to maxBytes of it, oldest first.
    virtual qint64 Available() const { return 0; }
    virtual QByteArray Read(qint64 maxBytes) {
        (void)maxBytes;
        return {};
    }
    // The next received frame, told through Said and SpotLine; false when none is waiting.
    virtual bool TakeFrame() { return false; }

signals:
    // Text for the terminal's end.
    void Said(const QString& text);
    // A connection's first words: the terminal shows them alone.
    void Banner(const QString& text);
    // Started: the receive timer runs.
    void Listening();
    // Something was received to be taken (Read or TakeFrame).
    void Arrived();
    // The peer has said nothing for a tick and nothing waits: a partial line is a prompt.
    void Quiet();
    // A line of a frame holding a spot from `dxAt` on: shown and handed on unless it repeats.
    void SpotLine(const QString& line, qsizetype dxAt);
    // The link ended: what came before it is taken, then the port is said to be closed.
    void Ended();
    // It could not start, or the link failed: `said` goes to the terminal and the port closes at once.
    void Failed(const QString& said);
    // The far end cannot be had: `said` goes to the terminal, the window shows itself, nothing is open.
    void Unavailable(const QString& said);
    void CaptionChanged(const QString& caption);
    void BeepAsked();
    void MessageAsked(const QString& prompt, const QString& title);
};

} // namespace tylog
