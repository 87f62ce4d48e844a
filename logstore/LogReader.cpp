#include "logstore/ContactLog.h"
#include "logstore/ContactLogParts.h"

namespace tylog {

using namespace logfile;

namespace logfile {

// The bytes that make a line appended after a log a record of its own, from the scanner that read the
// log's count records to its end. Whatever a log that loads ends with, there are such bytes: after a
// last line end nothing; after a lone CR its LF; after a last value left open by its quote the
// closing quote and CR LF; after a final comma nothing (the comma already separates); else CR LF.
QByteArray jointAfter(const LogScanner& r, int count) {
    if (count == 0) return {};
    if (r.LastUnclosed()) return "\"" + QByteArray(CrLf);
    const QByteArray separator = r.LastSeparator();
    if (separator.isEmpty()) return CrLf;
    if (separator == "\r") return "\n";
    return {};
}

// The line (from 1) that position at of bytes is on; CR LF, CR and LF each end one.
int lineAt(const QByteArray& bytes, qsizetype at) {
    int line = 1;
    const char* p = bytes.constData();
    for (qsizetype i = 0; i < at; ++i)
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= bytes.size() || p[i + 1] != '\n'))) ++line;
    return line;
}

// A record that the end of the file cuts short on its own last line: it starts a line, and no line
// end follows (what a power cut or a copy broken off leaves).
bool isCutLastLine(const QByteArray& bytes, qsizetype start) {
    if (start > 0 && bytes[start - 1] != '\n' && bytes[start - 1] != '\r') return false;
    for (qsizetype i = start; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || bytes[i] == '\r') return false;
    return true;
}

// Counts the records of a log's bytes.
LogReading scanLog(const QByteArray& bytes) {
    return readRecords(bytes, [](LogScanner& r, int) {
        for (int i = 0; i < 20; ++i) r.Next();
    });
}

// The one set of texts for what keeps a log from being read; the caller names the file.
QString faultText(const LogReading& reading) {
    switch (reading.fault) {
    case LogReading::Fault::CutLastLine:
        return QString("line %1, the last, is cut short: the file ends in the middle of a contact").arg(reading.line);
    case LogReading::Fault::ContactNotWhole:
        return QString("the contact that starts on line %1 is not whole: the file ends before its 20th value")
            .arg(reading.line);
    case LogReading::Fault::TooManyContacts:
        return QString("it holds more than 11000 contacts, more than one log can hold: the 11001st starts on line %1")
            .arg(reading.line);
    case LogReading::Fault::None: break;
    }
    return {};
}

VbError faultError(const LogReading& reading) {
    return VbError(reading.fault == LogReading::Fault::TooManyContacts ? VbError::SubscriptOutOfRange
                                                                       : VbError::InputPastEnd,
                   faultText(reading));
}

} // namespace logfile

} // namespace tylog
