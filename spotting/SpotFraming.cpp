/*
 * Cuts text received from a spot transport into lines, reads the columns of a cluster spot line,
 * bounds the terminal's text and filters repeats in it, and builds the spotting window's messages
 * and help. LineFramer keeps one buffer that opens with a separator: Append adds text, Take hands
 * out one line per call by moving at_ forward, Waiting marks where a partial line stopped, Compact
 * drops the taken lines once per pass, and TakePrompt empties the buffer when the partial line
 * cannot start a spot. The other functions keep no state between calls, apart from the help lists,
 * which are built once on first use.
 */
#include "spotting/SpotFraming.h"

#include <QStringList>

namespace tylog {

// ---- Lines --------------------------------------------------------------------------------------

namespace {

// Text that may still become a spot line once more of it arrives.
bool MayBeginSpotLine(QStringView partial) {
    // Examples: "d" and "DX" match the second test, "DX de ..." the first, and "login: " neither.
    return partial.startsWith(QLatin1String("DX"), Qt::CaseInsensitive) ||
           QLatin1String("DX").startsWith(partial, Qt::CaseInsensitive);
}

} // namespace

void LineFramer::Append(const QString& text) {
    // Empty text leaves crEnded_ set, so an LF that arrives in a later chunk is still taken as the
    // end of the earlier CR LF.
    if (text.isEmpty()) return;
    // The LF of a CR LF whose CR ended the text before.
    const qsizetype from = crEnded_ && text[0] == '\n' ? 1 : 0;
    // The flag applies only to the text that comes directly after the CR, so it is cleared whether
    // or not an LF was skipped.
    crEnded_ = false;
    buffer_.append(QStringView(text).mid(from));
}

std::optional<QString> LineFramer::Take() {
    cut_ = false;
    const qsizetype size = buffer_.size();
    // Holds only while a non-empty partial line has waited and no Take has reached the place where
    // the wait began.
    if (waitedAt_ > at_ + 1) {
        // A prompt waited: the text after it decides, once there are two characters to read.
        const qsizetype after = size - waitedAt_;
        // One character other than D can never begin "DX", so the wait ends without a split; so
        // does any pair that is not DX, because the test below fails.
        if (after >= 2 || (after == 1 && buffer_[waitedAt_].toUpper() != 'D')) {
            const qsizetype end = waitedAt_;
            waitedAt_ = -1;
            QString prompt = buffer_.mid(at_ + 1, end - at_ - 1);
            // A prompt that could itself be a spot start, such as "D", is never split off, so a
            // spot line that arrives in two pieces stays whole.
            if (after >= 2 && BeginsWithDX(buffer_.mid(end, 2)) && !MayBeginSpotLine(prompt)) {
                // The next line starts at end, directly after the prompt; the prompt is handed out
                // without any line end.
                at_ = end - 1;
                return prompt;
            }
        }
    }
    // The scan looks at no more than MaxLineLength characters past the separator, so one call
    // costs at most that much.
    const qsizetype last = std::min<qsizetype>(size, at_ + MaxLineLength + 1);
    std::optional<QString> line;
    for (qsizetype i = at_ + 1; i < last && !line; ++i) {
        const QChar c = buffer_[i];
        if (c == '\n') {
            // The LF stays in the line, and so does a CR just before it, because a CR that is
            // followed by LF is passed over.
            line = buffer_.mid(at_ + 1, i - at_);
            at_ = i;
        } else if (c == '\r' && (i + 1 == size || buffer_[i + 1] != '\n')) {
            line = buffer_.mid(at_ + 1, i - at_) + '\n';
            at_ = i;
            crEnded_ = i + 1 == size;
        }
    }
    if (!line) {
        // Fewer than MaxLineLength characters with no end: the partial line waits for more text.
        if (size - at_ - 1 < MaxLineLength) return std::nullopt;
        // A line without its end within the limit: the limit ends it, and the rest starts a new one.
        line = buffer_.mid(at_ + 1, MaxLineLength);
        at_ += MaxLineLength;
        cut_ = true;
    }
    // The line just taken reached the place where the wait began, so that wait has nothing left to
    // decide.
    if (waitedAt_ >= 0 && waitedAt_ <= at_ + 1) waitedAt_ = -1;
    return line;
}

void LineFramer::Waiting() {
    // Only the first wait is recorded, and only while there is a partial line; the mark is the
    // buffer's current end.
    if (waitedAt_ < 0 && buffer_.size() > at_ + 1) waitedAt_ = buffer_.size();
}

std::optional<QString> LineFramer::TakePrompt() {
    // After Compact the partial line is everything that follows the single leading separator.
    Compact();
    const QString partial = buffer_.mid(1);
    // A CR or LF here means whole lines that Take has not given out yet; the buffer is then kept
    // unchanged.
    if (partial.isEmpty() || partial.contains('\n') || partial.contains('\r') || MayBeginSpotLine(partial))
        return std::nullopt;
    Clear();
    return partial;
}

void LineFramer::Compact() {
    if (at_ == 0) return;
    // The character at at_ can be the end of a cut line or of a prompt, so it is overwritten with
    // LF to make the buffer start the way a fresh one does.
    buffer_.remove(0, at_);
    buffer_[0] = '\n';
    // The wait mark is an index into the buffer, so it moves back by the same amount as the text.
    if (waitedAt_ >= 0) waitedAt_ -= at_;
    at_ = 0;
}

void LineFramer::Clear() {
    // Every field is reset, so no wait mark, CR state or cut flag carries over from the last
    // connection.
    buffer_ = FreshReceiveBuffer;
    at_ = 0;
    waitedAt_ = -1;
    crEnded_ = false;
    cut_ = false;
}

// ---- The spot line ------------------------------------------------------------------------------

bool BeginsWithDX(const QString& text) { return text.startsWith(QLatin1String("DX"), Qt::CaseInsensitive); }

// Only the space character is removed; tabs, CR and LF stay.
QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == ' ') ++from;
    while (to > from && text[to - 1] == ' ') --to;
    return text.mid(from, to - from);
}

// The offsets are zero-based: with dxAt 0 the frequency is read from characters 15 to 23 and the
// call from 26 to 38.
SpotFields SpotLineFields(const QString& line, qsizetype dxAt) {
    // QString::mid gives empty text past the end, as the columns of a short line must be.
    return {TrimBlanks(line.mid(dxAt + 15, 9)), TrimBlanks(line.mid(dxAt + 26, 13)), TrimBlanks(line.mid(dxAt + 3))};
}

// ---- The terminal -------------------------------------------------------------------------------

bool RepeatsRecentText(const QString& terminal, const QString& line) {
    // A match has to start within the last 800 characters. Example: with a 1000-character terminal
    // the search begins at index 200.
    const qsizetype from = std::max<qsizetype>(0, terminal.size() - 800);
    return terminal.indexOf(line, from, Qt::CaseInsensitive) >= 0;
}

void TrimTerminal(QString& terminal) {
    // Example: 10001 characters are cut to the last 9000, while exactly 10000 are kept.
    if (terminal.size() > 10000) terminal = terminal.right(9000);
}

QString EachBreakAsCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        // Example: "a\r\nb" becomes "a\r\n\r\nb", because each of the two characters becomes a
        // pair.
        if (c == '\r' || c == '\n') out += QLatin1String("\r\n");
        else out += c;
    }
    return out;
}

// ---- Texts of the window ------------------------------------------------------------------------

QString SocketErrorText(int number) {
    switch (number) {
    case 7: return "ERROR: Out of memory.";
    case 380: return "ERROR: The property value is invalid.";
    case 383: return "ERROR: The property is read-only.";
    case 394: return "ERROR: The property can't be read.";
    case 1004: return "ERROR: The operation was canceled.";
    case 10014: return "ERROR: The requested address is a broadcast address, but flag is not set.";
    case 10035: return "ERROR: Socket is non-blocking and the specified operation will block.";
    case 10036: return "ERROR: A blocking Winsock operation in progress.";
    case 10037: return "ERROR: The operation is completed. No blocking operation in progress";
    case 10038: return "ERROR: The descriptor is not a socket.";
    case 10040: return "ERROR: The datagram is too large to fit into the buffer and is truncated.";
    case 10043: return "ERROR: The specified port is not supported.";
    case 10048: return "ERROR: Address in use.";
    case 10049: return "ERROR: Address not available from the local machine.";
    case 10050: return "ERROR: Network subsystem failed.";
    case 10051: return "ERROR: The network cannot be reached from this host at this time.";
    case 10052: return "ERROR: Connection has timed out when SO_KEEPALIVE is set.";
    case 10053: return "ERROR: Connection is aborted due to timeout or other failure.";
    case 10054: return "ERROR: The connection is reset by remote side.!";
    case 10055: return "ERROR: No buffer space is available.";
    case 10056: return "ERROR: Socket is already connected.";
    case 10057: return "ERROR: Socket is not connected.";
    case 10058:
    case 10060: return "ERROR: Socket has been shut down.";
    case 10061: return "ERROR: Connection is forcefully rejected.";
    case 10093: return "ERROR: WinsockInit should be called first.";
    case 11001: return "ERROR: Authoritative answer: Host not found.";
    case 11002: return "ERROR: Non-Authoritative answer: Host not found.";
    case 11003: return "ERROR: Non-recoverable errors.";
    case 11004: return "ERROR: Valid name, no data record of requested type.";
    default: return QStringLiteral("Error number %1").arg(number);
    }
}

namespace {

// The separator is also added after the last paragraph, so the text ends with CR LF CR LF.
QString Paragraphs(const QStringList& paragraphs) {
    QString out;
    for (const QString& p : paragraphs) out += p + QLatin1String("\r\n\r\n");
    return out;
}

QString DownloadLine() {
    return QStringLiteral("- Download the freely available software from ") + QLatin1String(PacketEngineDownloadAddress);
}

// The list is built on the first call and kept; callers get a reference to it, not a new list.
const QStringList& GeneralHelp() {
    static const QStringList p = {
        "Use this form to configure your DX spotting options.  After you make your selections, a list or band map "
        "will display on the main form (as selected here) to keep you updated on the latest packet spots.",
        "The list will show the last 2-3 posts on the main form depending on your screen size.  The band map will "
        "display the prefixes posted for your current band.  To see the whole call and frequency, move your mouse "
        "over the prefix and observe either the tool tip or the Possible Duplicates box.",
        "The program keeps the last 50 DX posts regardless of band in memory. Your band map will cycle through these "
        "posts as they are received.  Posts received within the last 10 minutes will be yellow; posts 10-30 minutes "
        "old will be white and posts 30-60 minutes old will be gray.",
        "If you are using the program's rig control features, you can right click any spot displayed on the main "
        "form's band map or HF spectrum map to tune your rig to the spot frequency. Right clicking will not change "
        "frequency when displaying the DX spots in list mode.",
    };
    return p;
}

const QStringList& TelnetHelp() {
    static const QStringList p = {
        "If you have an Internet connection (either telephone line or high speed), the Telnet option is very easy to "
        "implement.  Just connect to the Internet by your regular ISP and click Open on this form.  Type your call "
        "sign when prompted and press enter.",
    };
    return p;
}

const QStringList& TncHelp() {
    static const QStringList p = {
        "To use a Packet TNC, you will have to check your modem documentation for the proper serial port settings.  "
        "Use either Crtl C or the Esc key to send the Hex character to put your TNC in command mode (you do not have "
        "to press enter to send the Hex character).  Otherwise, just type and press enter to send text.",
        "One nice feature with the packet option is that you don't actually have to connect to another packet "
        "station.  Just click the DX Only check box so that only packets identified as DX will be displayed.  As "
        "long as DX posts are being transmitted the software will check recent posts to eliminate duplicate posts.  "
        "Even if you are connected, it is a good idea to check this box to eliminate miscellaneous comments, etc.",
    };
    return p;
}

const QStringList& PacketEngineHelp() {
    // DownloadLine is evaluated once, when this list is first built.
    static const QStringList p = {
        "This program will also interface with the AGW Packet Engine.  The AGW Packet engine will interface with "
        "your existing sound card (or TNC including Baypac) to send and receive Packet.  To use the AGW Packet "
        "Engine:",
        DownloadLine(),
        "The file to download is AGWPE.zip.  Instructions for use are on this website as well.",
        "- Run the Packet Engine software and configure it as described on the AGW Packet Engine website for your "
        "sound card or TNC.",
        "- Click Open from this program.",
        "To send a connect request using the AGW packet engine, type in the format of",
        ":C Q7BZW     or to disconnect :D",
        "and press enter (you can also use the Esc key to add a colon).",
    };
    return p;
}

const QStringList& ClosingHelp() {
    static const QStringList p = {
        "When you have configured your DX spotting options, click Open to initiate the communication.  Then click "
        "Done to return to the main form.",
        "If the list is being displayed on the main form, you can click on it to quickly return to this form.  To "
        "return the main form to the original display, select None from the spotting options.",
    };
    return p;
}

const QStringList& CreditHelp() {
    static const QStringList p = {
        "This code was developed and tested with a Kantronics KPC3+ TNC.  I look forward to hearing about your "
        "experiences with different hardware.",
    };
    return p;
}

const char* const FailureFirst =
    "Unable to connect to the AGW Packet Engine.  To use the AGW Packet Engine to send and receive packet with your "
    "soundcard or devices such a Baypac:";

} // namespace

// The QStringList + operator joins the groups in the order they are written, and Paragraphs then
// joins the result into one text.
QString SpotHelpText(SpotTransport transport) {
    switch (transport) {
    case SpotTransport::None:
        return Paragraphs(GeneralHelp() + TelnetHelp() + TncHelp() + PacketEngineHelp() + ClosingHelp() + CreditHelp());
    case SpotTransport::Tnc: return Paragraphs(TncHelp() + ClosingHelp() + CreditHelp());
    case SpotTransport::Telnet: return Paragraphs(TelnetHelp() + ClosingHelp());
    case SpotTransport::PacketEngine: return Paragraphs(PacketEngineHelp() + ClosingHelp() + CreditHelp());
    // Unchosen, and any value outside the cases above, falls through to return an empty text.
    case SpotTransport::Unchosen: break;
    }
    return {};
}

QString PacketEngineFailureMessage() {
    // The separators are written out, so unlike the terminal text this message has no trailing CR
    // LF CR LF.
    return QLatin1String(FailureFirst) + "\r\n\r\n" + DownloadLine() + "\r\n\r\n" +
           "- Make sure the AGW Packet Engine software is running and configure it as described on the AGW Packet "
           "Engine website.";
}

QString PacketEngineFailureTerminalText() {
    // This goes through Paragraphs, so every paragraph, the last one included, ends with CR LF CR
    // LF.
    return Paragraphs({QLatin1String(FailureFirst), DownloadLine(),
                       "- Run the Packet Engine software and configure it as described on the AGW Packet Engine "
                       "website for your sound card or TNC.",
                       "- Click Open from this program."});
}

} // namespace tylog
