#include "logstore/ContactLog.h"
#include "logstore/ContactLogParts.h"
#include "core/ProcessState.h"

#include <algorithm>
#include <cstring>

namespace tylog {

using namespace logfile;

namespace {

// How many bytes a and b begin with alike, compared a block at a time (memcmp's speed) before the
// block they differ in is looked at byte by byte.
qsizetype commonPrefix(const char* a, const char* b, qsizetype n) {
    constexpr qsizetype kBlock = 256;
    qsizetype i = 0;
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

} // namespace

namespace logfile {

LoadedBytes gLoaded;

KeptRecords recordsKeptIn(const QByteArray& bytes, int before) {
    if (gLoaded.count != before || gLoaded.revision != ContactLog.Revision ||
        gLoaded.ends.size() != static_cast<std::size_t>(before))
        return {};
    const QByteArray& old = gLoaded.bytes;
    const qsizetype n = std::min(old.size(), bytes.size());
    const qsizetype same = commonPrefix(old.constData(), bytes.constData(), n);
    int kept = static_cast<int>(std::upper_bound(gLoaded.ends.begin(), gLoaded.ends.end(), same) - gLoaded.ends.begin());
    while (kept > 0) {
        const qsizetype end = gLoaded.ends[static_cast<std::size_t>(kept - 1)];
        const char last = old[end - 1];
        if (end < same || last == '\n' || last == ',') break;
        --kept;
    }
    return {kept, kept > 0 ? gLoaded.ends[static_cast<std::size_t>(kept - 1)] : 0};
}

// The length of record n's bytes when bytes hold them again at `at` and they end with a line end or a
// comma (which nothing after them can make the scanner read on from); 0 otherwise. Only while the kept
// bytes are what records 1..their count hold: then a record whose bytes come back is its slot as it is.
// A restored log that differs from the one it replaces in a record or two, high up, reads just those.
qsizetype unchangedLength(const QByteArray& bytes, qsizetype at, int n) {
    if (n > gLoaded.count) return 0;
    const std::size_t k = static_cast<std::size_t>(n - 1);
    const qsizetype from = k == 0 ? 0 : gLoaded.ends[k - 1];
    const qsizetype size = gLoaded.ends[k] - from;
    const char* old = gLoaded.bytes.constData() + from;
    if (size <= 0 || at + size > bytes.size() || (old[size - 1] != '\n' && old[size - 1] != ',')) return 0;
    return std::memcmp(old, bytes.constData() + at, static_cast<std::size_t>(size)) == 0 ? size : 0;
}

// A reading of the whole file that succeeded, kept for the next load: its bytes, where its records end
// and what follows the last of them.
void keepReading(const QByteArray& bytes, const LogReading& reading, std::vector<qsizetype>&& ends) {
    gLoaded.bytes = bytes;
    gLoaded.joint = reading.joint;
    gLoaded.wholeEnd = reading.wholeEnd;
    gLoaded.ends = std::move(ends);
}

// The end of every load that succeeded: what was just read (or found as it was) is kept for the next.
bool loaded() {
    clearAbove(ContactLog.Count);
    gLoaded.revision = ContactLog.Revision;
    gLoaded.count = ContactLog.Count;
    ContactLog.Loaded = true;
    if (Run.BackupBaselineCount == 0) Run.BackupBaselineCount = ContactLog.Count;
    return true;
}

} // namespace logfile

} // namespace tylog
