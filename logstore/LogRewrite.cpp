#include "logstore/ContactLog.h"
#include "logstore/ContactLogParts.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"

#include <array>

namespace tylog {

using namespace logfile;

namespace {

// Whether a text goes through LogLine and a load unchanged: no double quote, CR or LF (a quoted value
// drops them), and only characters Windows-1252 has (others are written as "?").
bool storesExactly(const QString& text) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'"' || c == u'\r' || c == u'\n') return false;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) continue;
        if (FromAnsi(ToAnsi(QString(ch))) != QString(ch)) return false;
    }
    return true;
}

// The bytes a text keeps as it stands in a line: all but a double quote, CR and LF (dropped) and the
// C1 range, where Windows-1252 and Latin-1 differ.
constexpr std::array<bool, 256> kKeptAsIs = [] {
    std::array<bool, 256> kept{};
    for (int b = 0; b < 256; ++b) kept[static_cast<std::size_t>(b)] = b != '"' && b != '\r' && b != '\n' && (b < 0x80 || b > 0x9F);
    return kept;
}();

// Whether LogLine(r) gives exactly the n bytes at p, found without writing it: every text quoted as
// it stands, in characters that are their own bytes, a 0 for field 16, commas between and CR LF at the
// end. A record that is what the kept bytes of the log hold in the store's own form is written back
// as those bytes.
bool writesAs(const ContactRecord& r, const char* p, qsizetype n) {
    const char* const end = p + n;
    const auto text = [&](const QString& t, char after) {
        const qsizetype size = t.size();
        if (end - p < size + 3 || p[0] != '"' || p[size + 1] != '"' || p[size + 2] != after) return false;
        const char16_t* c = reinterpret_cast<const char16_t*>(t.constData());
        const auto* b = reinterpret_cast<const unsigned char*>(p + 1);
        for (qsizetype i = 0; i < size; ++i)
            if (c[i] != b[i] || !kKeptAsIs[b[i]]) return false;
        p += size + 3;
        return true;
    };
    for (TextField f : kHead)
        if (!text(r.*f, ',')) return false;
    if (r.Spare16 != 0 || end - p < 2 || p[0] != '0' || p[1] != ',') return false;
    p += 2;
    for (std::size_t i = 0; i + 1 < std::size(kTail); ++i)
        if (!text(r.*kTail[i], ',')) return false;
    return text(r.*kTail[std::size(kTail) - 1], '\r') && end - p == 1 && *p == '\n';
}

// Rewrites log.txt from records 1..Count, after record `removed` (0: none) was taken out of them. A
// record whose line is what the store knew it by is written as those bytes, a run of them at once
// (an edit or a delete changes a record or none, and encoding 11,000 records again was nearly all the
// rewrite cost); the others are written anew and compared with their old lines, so that the log's keys
// are carried over with the records that did not change.
void rewriteLog(int removed) {
    requireLoaded();
    const std::uint64_t from = ContactLog.Revision;
    ContactLog.Revision = NextLogRevision(); // a rewrite follows edits made in place
    if (ContactLog.Count < 0 || ContactLog.Count > ContactLogData::Capacity)
        throw VbError(VbError::SubscriptOutOfRange, "Subscript out of range");
    const bool known = gLoaded.count == ContactLog.Count + (removed > 0 ? 1 : 0) && gLoaded.revision == from &&
                       gLoaded.ends.size() == static_cast<std::size_t>(gLoaded.count);
    const char* const old = gLoaded.bytes.constData();
    QByteArray bytes;
    // With room after it for the lines appended next, which the kept bytes then take without a copy.
    bytes.reserve((known ? gLoaded.bytes.size() : static_cast<qsizetype>(ContactLog.Count) * 120) + 65536);
    std::vector<qsizetype> ends;
    ends.reserve(static_cast<std::size_t>(ContactLog.Count));
    std::vector<int> changed;
    bool exact = true;
    qsizetype size = 0;                   // of the file so far, the run of kept bytes counted
    qsizetype keptFrom = 0, keptTo = 0;   // the run of old bytes not yet copied
    const auto copyKept = [&] {
        bytes.append(old + keptFrom, keptTo - keptFrom);
        keptFrom = keptTo = 0;
    };
    for (int i = 1; i <= ContactLog.Count; ++i) {
        const ContactRecord& rec = ContactLog.Rec[i];
        QByteArrayView oldLine;
        if (known) {
            const std::size_t was = static_cast<std::size_t>(removed > 0 && i >= removed ? i : i - 1); // its old line
            const qsizetype oldStart = was == 0 ? 0 : gLoaded.ends[was - 1];
            oldLine = QByteArrayView(old + oldStart, gLoaded.ends[was] - oldStart);
            if (writesAs(rec, oldLine.data(), oldLine.size())) {
                if (keptTo != oldStart) {
                    copyKept();
                    keptFrom = oldStart;
                }
                keptTo = oldStart + oldLine.size();
                size += oldLine.size();
                ends.push_back(size);
                continue;
            }
        }
        copyKept();
        const QByteArray line = LogLine(rec);
        bytes += line;
        size += line.size();
        ends.push_back(size);
        exact = exact && writesBackExactly(rec);
        if (known && line != oldLine) changed.push_back(i);
    }
    copyKept();
    if (known) LoadedKeys().Carry(ContactLog, from, removed, changed);
    // Under the name it was found by: a LOG.TXT copied from elsewhere is the log, not a second one.
    const QString path = foundLog();
    gKnownEnd.file.valid = false;
    gLoaded.count = -1;
    WriteFileAtomic(path, bytes);
    rememberEnd(path, QByteArray(), -1); // empty, or ending with CR LF
    // What was written is what the records hold when each reads back as itself: the reload after an
    // edit or a delete then reads nothing.
    if (exact) {
        gLoaded.wholeEnd = bytes.size();
        gLoaded.bytes = std::move(bytes);
        gLoaded.joint.clear();
        gLoaded.ends = std::move(ends);
        gLoaded.revision = ContactLog.Revision;
        gLoaded.count = ContactLog.Count;
    }
}

} // namespace

namespace logfile {

// Whether a record's line, as LogLine writes it, loads back as exactly the record, without reading it.
bool writesBackExactly(const ContactRecord& r) {
    for (TextField f : kHead)
        if (!storesExactly(r.*f)) return false;
    for (TextField f : kTail)
        if (!storesExactly(r.*f)) return false;
    if (r.Spare16 == 0) return true;
    double back = 0;
    return ParseNumber(FormatDouble(r.Spare16), &back) && back == r.Spare16;
}

} // namespace logfile

void SaveLog() { rewriteLog(0); }

void DeleteContact(int k) {
    requireLoaded();
    if (k < 1 || k > ContactLog.Count) return;
    for (int i = k; i < ContactLog.Count; ++i) ContactLog.Rec[i] = std::move(ContactLog.Rec[i + 1]);
    ContactLog.Rec[ContactLog.Count] = ContactRecord{};
    --ContactLog.Count;
    rewriteLog(k);
}

} // namespace tylog
