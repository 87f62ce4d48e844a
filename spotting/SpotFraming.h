#pragma once
// The rules every spot transport shares (Telnet, the serial TNC, the packet engine): received text cut
// into lines, the cluster spot line's columns, the repeat filter over the terminal's recent text, the
// terminal's size limit, and the texts the spotting window shows (socket errors, help). Plain
// functions over text; the cluster engine (ClusterEngine.h) and the window use them.
#include "spotting/SpotTransport.h"

#include <QString>
#include <optional>

namespace tylog {

// ---- Lines --------------------------------------------------------------------------------------

// The receive buffer as a new window starts it: a lone LF, so the first text received up to its own
// LF is a line of its own.
inline const QString FreshReceiveBuffer = QStringLiteral("\n");
// A line is at most this long: text that brings no LF is cut here, so the buffer stays bounded.
inline constexpr qsizetype MaxLineLength = 4096;

// Received text cut into lines, as every transport takes it. A line is the text after the buffer's
// leading LF up to and including the next LF (a CR before it stays in the line), or up to a CR that no
// LF follows, which then ends CR LF: a CR at the end of what arrived ends its line at once, and an LF
// that opens the next text belongs to that line. Text that reached MaxLineLength without an end is a
// line too. A partial line that waited while the peer had nothing more to send (a prompt, which no
// line end follows) ends where it stood when the next text begins a spot line ("DX" in any case), so
// the spot is not glued to it; text that may still become a spot line ("D", "DX...") never waits so.
class LineFramer {
public:
    // Text as it arrived.
    void Append(const QString& text);
    // The next whole line; nothing while only a partial line is left.
    std::optional<QString> Take();
    // Whether the line Take gave last was cut at MaxLineLength.
    bool LastCut() const { return cut_; }
    // Everything received so far is in and Take has nothing more: the partial line, if any, waits.
    void Waiting();
    // The partial line as a line of its own when it is no start of a spot line (a login prompt); the
    // buffer is fresh again.
    std::optional<QString> TakePrompt();
    // The lines taken leave the buffer, which begins again with the separator of the last one; once a
    // pass, so a burst of lines costs one move of the buffer, not one per line.
    void Compact();
    // A fresh buffer, as every connection starts.
    void Clear();
    // The leading LF, the lines not taken yet and the partial line (after Compact).
    const QString& Buffer() const { return buffer_; }

private:
    QString buffer_ = FreshReceiveBuffer;
    qsizetype at_ = 0;        // where the separator before the next line stands
    qsizetype waitedAt_ = -1; // where the partial line ended when it began to wait
    bool crEnded_ = false;    // the last line ended at a CR at the very end of the buffer
    bool cut_ = false;
};

// ---- The spot line ------------------------------------------------------------------------------

// Whether the text begins with "DX" in any case.
bool BeginsWithDX(const QString& text);

// The columns of a cluster spot line, counted from `dxAt` (where its "DX" stands, 0 = the first
// character): the frequency in kHz (16-24) and the call (27-39) with the blanks around them removed,
// and the record, the line from column 4 with its blanks removed at both ends. Only space characters
// are blanks: a line's CR LF stays in the record. Columns past the end are empty.
struct SpotFields {
    QString frequency;
    QString call;
    QString record;
};
SpotFields SpotLineFields(const QString& line, qsizetype dxAt = 0);

// Blanks (space characters only) removed at both ends.
QString TrimBlanks(const QString& text);

// ---- The terminal -------------------------------------------------------------------------------

// A line repeats when it occurs, ignoring case, in the terminal's text from 800 characters before its
// end on.
bool RepeatsRecentText(const QString& terminal, const QString& line);
// The terminal's limit: above 10000 characters it keeps its last 9000.
void TrimTerminal(QString& terminal);

// Every CR and every LF as CR LF (so a CR LF pair becomes two line breaks).
QString EachBreakAsCrLf(const QString& text);

// ---- Texts of the window ------------------------------------------------------------------------

// The message for a socket error number; "Error number <n>" for a number without one.
QString SocketErrorText(int number);

// Where the packet engine is to be had, as the help and its failure message say.
inline constexpr const char* PacketEngineDownloadAddress = "https://packages.debian.org/stable/direwolf";

// The help of a transport: its paragraph groups, each paragraph followed by CR LF CR LF; empty for
// none chosen.
QString SpotHelpText(SpotTransport transport);

// The paragraphs of the packet engine's failure: the message box's three and the terminal's four.
QString PacketEngineFailureMessage();
QString PacketEngineFailureTerminalText();

} // namespace tylog
