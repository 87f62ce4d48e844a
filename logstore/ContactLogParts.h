#pragma once
// What the contact log store's files share: the record's fields in file order, the reader of the log's
// form, what the store keeps of log.txt's bytes and of its end. ContactLog.h is the store's own face.
#include "logstore/ContactLog.h"
#include "logstore/LogKeys.h"
#include "logstore/LogScanner.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace tylog::logfile {

// The text fields of a record in file order: fields 1 to 15, then 17 to 20; field 16 is the number.
using TextField = QString ContactRecord::*;
constexpr TextField kHead[] = {&ContactRecord::Call,       &ContactRecord::RstSent, &ContactRecord::RstRcvd,
                               &ContactRecord::Spc,        &ContactRecord::County,  &ContactRecord::State,
                               &ContactRecord::SentCounty, &ContactRecord::Spare8,  &ContactRecord::Spare9,
                               &ContactRecord::Spare10,    &ContactRecord::SerialSent, &ContactRecord::Date,
                               &ContactRecord::Time,       &ContactRecord::Mode,    &ContactRecord::Band};
constexpr TextField kTail[] = {&ContactRecord::Spare17, &ContactRecord::Spare18, &ContactRecord::SerialRcvd,
                               &ContactRecord::Frequency};
// Each text field with the number (0..19) of its value in a line.
struct TextValue {
    TextField field;
    int value;
};
constexpr auto kTextValues = [] {
    std::array<TextValue, std::size(kHead) + std::size(kTail)> out{};
    std::size_t n = 0;
    for (TextField f : kHead) out[n] = {f, static_cast<int>(n)}, ++n;
    for (TextField f : kTail) out[n] = {f, static_cast<int>(n + 1)}, ++n;
    return out;
}();

// log.txt in the program folder, found without regard to case.
QString foundLog();
// Throws unless the log has loaded: a log that failed to load is never overwritten.
void requireLoaded();
template <class TextTest>
bool everyText(const ContactRecord& r, TextTest&& test) {
    for (TextField f : kHead)
        if (!test(r.*f)) return false;
    for (TextField f : kTail)
        if (!test(r.*f)) return false;
    return true;
}

bool isEmptyRecord(const ContactRecord& r);
// Empties the slots above count.
void clearAbove(int count);

// ---- The records' values (LogRecords.cpp) ----
double numberOf(const LogScanner::Slice& s);
bool holdsValues(const ContactRecord& rec, const std::array<LogScanner::Slice, 20>& v);
bool readsBackAs(const QByteArray& line, const ContactRecord& rec);

// ---- What the store keeps of log.txt's bytes (LogKept.cpp) ----
// The bytes of log.txt the records 1..count hold as they stand: those of the last load, and of the
// lines appended since that read back as their records. While the log's revision is the one given
// here (every change to a record other than one added at the end gives a new one), a reload that
// finds these very bytes finds these very records and has nothing to read: a band or mode change
// costs a comparison of the file instead of a parse of every value.
struct LoadedBytes {
    QByteArray bytes;
    QByteArray joint; // jointAfter of them
    qsizetype wholeEnd = 0;
    std::uint64_t revision = 0;
    int count = -1; // -1: none kept
    // Where in bytes each record's text ends, its separator included: ends[i] for record i + 1.
    std::vector<qsizetype> ends;
};
extern LoadedBytes gLoaded;

// How many of the records the kept bytes hold a file's bytes begin with unchanged, and where the
// record after them starts: a restored archive or backup usually begins as the log it replaces. A
// record counts when its bytes, and the separator the scanner took after them, are the same in both
// and nothing after them could have made the scanner take more (a CR that an LF follows now).
struct KeptRecords {
    int count = 0;
    qsizetype end = 0;
};

KeptRecords recordsKeptIn(const QByteArray& bytes, int before);
qsizetype unchangedLength(const QByteArray& bytes, qsizetype at, int n);

// ---- The reader (LogReader.cpp) ----
// Where one reading of a log's bytes ended, and why it stopped short when it did.
struct LogReading {
    enum class Fault { None, CutLastLine, ContactNotWhole, TooManyContacts };
    int count = 0;          // whole records
    qsizetype wholeEnd = 0; // where their bytes end: end marks follow, or the fault
    QByteArray joint;       // jointAfter them, when there is no fault
    Fault fault = Fault::None;
    int line = 0; // the line the faulty record starts on
};

int lineAt(const QByteArray& bytes, qsizetype at);
bool isCutLastLine(const QByteArray& bytes, qsizetype start);
QByteArray jointAfter(const LogScanner& r, int count);

// The one reader of the log's form: the load, the restore check and the append's look at the file's
// end all read through it. readRecord(scanner, n) reads the 20 values of record n (1..Capacity) and
// throws where the bytes end first; a record past the capacity is only counted. Reading starts after
// the records kept (their count and where they end); ends takes where each record read ends.
template <class ReadRecord>
LogReading readRecords(const QByteArray& bytes, ReadRecord&& readRecord, const KeptRecords& kept = {},
                       std::vector<qsizetype>* ends = nullptr, bool passUnchanged = false) {
    LogScanner r(bytes, kept.end);
    LogReading out;
    out.count = kept.count;
    while (!r.AtContentEnd()) {
        const qsizetype start = r.Position();
        if (passUnchanged) {
            if (const qsizetype n = unchangedLength(bytes, start, out.count + 1)) {
                r.Skip(n);
                ++out.count;
                if (ends) ends->push_back(r.Position());
                continue;
            }
        }
        try {
            if (out.count < ContactLogData::Capacity) {
                readRecord(r, out.count + 1);
            } else {
                for (int i = 0; i < 20; ++i) r.Next();
            }
        } catch (const VbError&) { // the bytes ended inside the record: the only error the scanner has
            out.fault = isCutLastLine(bytes, start) ? LogReading::Fault::CutLastLine
                                                    : LogReading::Fault::ContactNotWhole;
            out.line = lineAt(bytes, start);
            out.wholeEnd = start;
            return out;
        }
        if (out.count >= ContactLogData::Capacity) {
            out.fault = LogReading::Fault::TooManyContacts;
            out.line = lineAt(bytes, start);
            out.wholeEnd = start;
            return out;
        }
        ++out.count;
        if (ends) ends->push_back(r.Position());
    }
    out.wholeEnd = r.Position();
    // With nothing read after the records kept, their last ended with a line end or a comma.
    out.joint = out.count > kept.count ? jointAfter(r, out.count) : QByteArray();
    return out;
}

LogReading scanLog(const QByteArray& bytes);
QString faultText(const LogReading& reading);
VbError faultError(const LogReading& reading);
LogReading readLog(const QByteArray& bytes, bool* changed, bool* numbered, std::vector<int>* read,
                   std::vector<ContactKeys>* readKeys, const KeptRecords& kept, std::vector<qsizetype>* ends,
                   bool passUnchanged);
void keepReading(const QByteArray& bytes, const LogReading& reading, std::vector<qsizetype>&& ends);
bool loaded();

// ---- What the store knows of log.txt's end (LogAppend.cpp) ----
// What the store knows of log.txt's end from its own last load, append or rewrite: the joint for the
// next line. It holds while the file is that same file, of that size and modification time; anything
// else reads the file again, so a log changed by hand meanwhile is judged as it is now.
struct KnownEnd {
    QByteArray path;
    FileState file;
    QByteArray joint;
    off_t wholeEnd = 0; // where the bytes of the last whole record end (end marks may follow)
};
extern KnownEnd gKnownEnd;

void rememberState(const QByteArray& nativePath, const FileState& file, const QByteArray& joint, qint64 wholeEnd);
void rememberEnd(const QString& path, const QByteArray& joint, qint64 wholeEnd);

// ---- The rewrite (LogRewrite.cpp) ----
bool writesBackExactly(const ContactRecord& r);

} // namespace tylog::logfile
