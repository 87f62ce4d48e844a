#include "logstore/ContactLog.h"
#include "logstore/ContactLogParts.h"
#include "core/ProcessState.h"
#include "platform/ValueFile.h"

#include <QString>

#include <array>
#include <cstring>
#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tylog {

using namespace logfile;

namespace {

bool isSpaceByte(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0; }

// True when the bytes read the same as Latin-1 and need no trimming.
bool isPlain(const LogScanner::Slice& s) {
    for (qsizetype i = 0; i < s.size; ++i) {
        const auto c = static_cast<unsigned char>(s.begin[i]);
        if (c >= 0x80 && c <= 0x9F) return false;
    }
    return !s.bare || !(isSpaceByte(static_cast<unsigned char>(s.begin[0])) ||
                        isSpaceByte(static_cast<unsigned char>(s.begin[s.size - 1])));
}

QString textOf(const LogScanner::Slice& s) {
    QString t = FromAnsi(QByteArray::fromRawData(s.begin, s.size));
    return s.bare ? std::move(t).trimmed() : t;
}

// Whether text holds exactly the Latin-1 bytes [p, p + n). Compared from the end, where times,
// serials and frequencies differ.
bool sameText(const QString& text, const char* p, qsizetype n) {
    if (text.size() != n) return false;
    const QChar* t = text.constData();
    for (qsizetype i = n - 1; i >= 0; --i)
        if (t[i].unicode() != static_cast<unsigned char>(p[i])) return false;
    return true;
}

// Whether a field holds the value's text.
bool holdsValue(const QString& field, const LogScanner::Slice& s) {
    if (s.size == 0) return field.isEmpty();
    return isPlain(s) ? sameText(field, s.begin, s.size) : textOf(s) == field;
}

// Widens n Latin-1 bytes into dst; true when one of them is in 0x80..0x9F, where Windows-1252 and
// Latin-1 differ.
bool widenLatin1(const char* src, qsizetype n, char16_t* dst) {
    qsizetype i = 0;
    bool special = false;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i high3 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i c1 = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i seen = zero;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
        seen = _mm_or_si128(seen, _mm_cmpeq_epi8(_mm_and_si128(v, high3), c1));
    }
    if (i < n && n >= 16) { // the last 16 bytes again, the same characters written again over some
        i = n - 16;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
        seen = _mm_or_si128(seen, _mm_cmpeq_epi8(_mm_and_si128(v, high3), c1));
        i = n;
    }
    special = _mm_movemask_epi8(seen) != 0;
#endif
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        special |= (c & 0xE0) == 0x80;
        dst[i] = c;
    }
    return special;
}

// A slot no load has filled (a first load, or slots above a shorter log): every text null.
bool isFreshSlot(const ContactRecord& r) {
    return r.Spare16 == 0 && everyText(r, [](const QString& t) { return t.isNull(); });
}

// The texts of the records a load reads into slots, in UTF-16 blocks: each record's bytes are widened
// into a block (Latin-1 keeps every offset within the record), each separator after a value becomes
// that value's terminator, and each field is a string over its part of the block, the block counting
// them. A first load of a full log makes its 11,000 records with one allocation instead of 11,000 (or
// some 50,000 strings one by one). A field is an ordinary string: a copy shares its block, a change
// detaches or, once it alone holds the block, writes in it; a block goes with the last field over it.
// The records of fresh slots (a first load, or records added at the end) share one block that spans
// from the first of them to the end of the file; records read over slots that held others (a restore)
// take their room in blocks each twice the last, so a restore of another log makes a few and a file
// that differs from the log in one record keeps a few kilobytes alive with it.
class FreshTexts {
public:
    explicit FreshTexts(const QByteArray& bytes) : end_(bytes.constData() + bytes.size()) {}
    FreshTexts(const FreshTexts&) = delete;
    FreshTexts& operator=(const FreshTexts&) = delete;
    ~FreshTexts() { letGo(); }
    // Room for the widened bytes of the record at [p, p + n), with a unit after them: the last value
    // may end with the file, with no separator after it to terminate it. freshSlot: the record goes
    // into a fresh slot, and so will every record after it.
    char16_t* Room(const char* p, qsizetype n, bool freshSlot) {
        if (capacity_ - used_ < n + 1) {
            const qsizetype rest = end_ - p + 1;
            qsizetype size = rest;
            if (!freshSlot) size = std::min(rest, std::max({n + 1, kFirstBlock, 2 * lastSize_}));
            lastSize_ = size;
            letGo();
            auto [header, block] = QTypedArrayData<char16_t>::allocate(size);
            if (!header) qBadAlloc();
            header_ = header;
            block_ = block;
            capacity_ = size;
            used_ = 0;
        }
        char16_t* room = block_ + used_;
        used_ += n;
        return room;
    }
    // A string over text, in the block of the last room given.
    QString Text(const char16_t* text, qsizetype size) {
        ++given_;
        return QString(QStringPrivate(header_, const_cast<char16_t*>(text), size));
    }

private:
    static constexpr qsizetype kFirstBlock = 2048;
    void letGo() {
        if (!header_) return;
        // The fields were made without counting each one: the count is set once, as the block is left.
        if (given_ == 0)
            QTypedArrayData<char16_t>::deallocate(header_);
        else
            header_->ref_.fetchAndAddRelaxed(given_ - 1);
        header_ = nullptr;
        given_ = 0;
    }
    const char* end_;
    QTypedArrayData<char16_t>* header_ = nullptr;
    char16_t* block_ = nullptr;
    qsizetype capacity_ = 0, used_ = 0, lastSize_ = 0;
    int given_ = 0;
};

// Lets go of the strings of records a load reads over, without counting each one down: the fields of
// a loaded log share a few blocks, and a count taken down atomically some 100,000 times (a restore of
// another log) costs as much as reading the file. A run of strings over one block is counted down at
// once, as FreshTexts counts up the fields it makes; the block goes when nothing holds it.
class HeldTexts {
public:
    HeldTexts() = default;
    HeldTexts(const HeldTexts&) = delete;
    HeldTexts& operator=(const HeldTexts&) = delete;
    ~HeldTexts() { countDown(); }
    // Takes the string's hold on its block and leaves it null.
    void LetGo(QString& text) {
        QStringPrivate& d = text.data_ptr();
        QArrayData* header = d.d_ptr();
        if (!header) {
            text = QString(); // raw or null: it holds nothing
            return;
        }
        if (header != header_) {
            countDown();
            header_ = header;
        }
        ++holds_;
        new (&d) QStringPrivate(); // its hold is ours now, to count down with the run
    }
    void LetGo(ContactRecord& rec) {
        for (const auto [field, value] : kTextValues) LetGo(rec.*field);
        LetGo(rec.Cache.date);
        LetGo(rec.Cache.time);
        rec.Cache = {};
    }

private:
    void countDown() {
        if (header_ && header_->ref_.fetchAndSubOrdered(holds_) == holds_)
            QTypedArrayData<char16_t>::deallocate(static_cast<QTypedArrayData<char16_t>*>(header_));
        header_ = nullptr;
        holds_ = 0;
    }
    QArrayData* header_ = nullptr;
    int holds_ = 0;
};

// The keys (LogKeys) of the records a load reads, from their values' bytes as they are read: a short
// value is found by its bytes, two words compared in a table of the values met so far in this load,
// and only a value the table does not hold is numbered by its text.
class FreshKeys {
public:
    FreshKeys(LogKeys& keys, const QByteArray& bytes) : keys_(keys), end_(bytes.constData() + bytes.size()) {}
    // The keys of a record just read, its values v.
    ContactKeys Of(const std::array<LogScanner::Slice, 20>& v, const ContactRecord& rec) {
        ContactKeys k;
        k.number[0] = numberOf(KeyField::Spc, v[3], rec.Spc);
        k.number[1] = numberOf(KeyField::County, v[4], rec.County);
        k.number[2] = numberOf(KeyField::Band, v[14], rec.Band);
        k.number[3] = numberOf(KeyField::Mode, v[13], rec.Mode);
        k.mobileCall = HoldsMobile(v[0].begin, v[0].size);
        return k;
    }

private:
    struct Met {
        std::uint64_t words[2] = {0, 0}; // the value's bytes, zeros after them
        std::uint32_t tag = 0;           // its length and whether it was bare; 0: nothing met here
        int number = -1;
    };
    // Per field, one place for each value by its hash; a value that lands on another's place is
    // numbered by its text again.
    static constexpr int kMetBits = 10;
    // The first n bytes of two words (n 0..16).
    static constexpr std::array<std::array<std::uint64_t, 2>, 17> kKeep = [] {
        std::array<std::array<std::uint64_t, 2>, 17> keep{};
        for (std::size_t n = 0; n <= 16; ++n) {
            keep[n][0] = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
            keep[n][1] = n >= 16 ? ~std::uint64_t{0} : n <= 8 ? 0 : (std::uint64_t{1} << (8 * (n - 8))) - 1;
        }
        return keep;
    }();

    int numberOf(KeyField f, const LogScanner::Slice& s, const QString& text) {
        const auto n = static_cast<std::size_t>(s.size);
        if (n - 1 >= 16 || end_ - s.begin < 16) return n == 0 ? -1 : keys_.NumberOf(f, text); // rare
        std::uint64_t w0, w1;
        std::memcpy(&w0, s.begin, 8);
        std::memcpy(&w1, s.begin + 8, 8);
        w0 &= kKeep[n][0];
        w1 &= kKeep[n][1];
        const auto tag = static_cast<std::uint32_t>(n) | (s.bare ? 0x100u : 0u);
        const std::uint64_t h = ((w0 ^ tag) * 0x9E3779B97F4A7C15ull) ^ (w1 * 0xC4CEB9FE1A85EC53ull);
        Met& m = met_[static_cast<std::size_t>(f)][h >> (64 - kMetBits)];
        if (m.words[0] == w0 && m.words[1] == w1 && m.tag == tag) return m.number;
        m = {{w0, w1}, tag, keys_.NumberOf(f, text)};
        return m.number;
    }

    LogKeys& keys_;
    const char* end_;
    std::array<std::array<Met, std::size_t{1} << kMetBits>, 4> met_{};
};

// Sets a record's fields to the 20 values read from its bytes [from, from + span), the texts in
// the load's blocks; values that need decoding or trimming are made on their own. True when the
// record holds anything.
bool fill(ContactRecord& rec, const std::array<LogScanner::Slice, 20>& v, const char* from, qsizetype span,
          bool freshSlot, FreshTexts& texts, HeldTexts& held) {
    if (!freshSlot) held.LetGo(rec);
    char16_t* const block = texts.Room(from, span, freshSlot);
    const bool special = widenLatin1(from, span, block);
    bool any = false;
    for (const auto [field, value] : kTextValues) {
        const LogScanner::Slice& s = v[static_cast<std::size_t>(value)];
        QString& text = rec.*field;
        if (s.size == 0) continue;
        any = true;
        if (special ? !isPlain(s) : s.bare && (isSpaceByte(static_cast<unsigned char>(s.begin[0])) ||
                                                isSpaceByte(static_cast<unsigned char>(s.begin[s.size - 1])))) {
            text = textOf(s);
            continue;
        }
        char16_t* widened = block + (s.begin - from);
        widened[s.size] = u'\0';
        text = texts.Text(widened, s.size);
    }
    rec.Spare16 = numberOf(v[15]);
    return any || rec.Spare16 != 0;
}

} // namespace

namespace logfile {

// Whether a record holds the 20 values of a record read: a reload keeps such a record as it is.
// Compared field by field in file order, so a record of another log differs at its call.
bool holdsValues(const ContactRecord& rec, const std::array<LogScanner::Slice, 20>& v) {
    std::size_t i = 0;
    for (TextField f : kHead)
        if (!holdsValue(rec.*f, v[i++])) return false;
    if (numberOf(v[i++]) != rec.Spare16) return false;
    for (TextField f : kTail)
        if (!holdsValue(rec.*f, v[i++])) return false;
    return true;
}

double numberOf(const LogScanner::Slice& s) {
    if (s.bare && s.size == 1 && s.begin[0] == '0') return 0; // what the store itself writes
    double d = 0;
    return ParseNumber(textOf(s), &d) ? d : 0.0;
}

// Reads bytes into the records after those kept, counting them in ContactLog.Count (whole records
// only); *changed: whether a record read differs from what its slot held; *numbered: whether every
// record was read into a fresh slot, its keys numbered in LoadedKeys as it was read; *read: the
// records whose slots took what was read (those kept, passed over or found as their slots hold them
// are not), and *readKeys their keys while the keys follow the log, else nothing. A slot whose record
// differs is filled as a fresh one is.
LogReading readLog(const QByteArray& bytes, bool* changed, bool* numbered, std::vector<int>* read,
                   std::vector<ContactKeys>* readKeys, const KeptRecords& kept, std::vector<qsizetype>* ends,
                   bool passUnchanged) {
    HeldTexts held; // the strings of the records read over
    FreshTexts fresh(bytes);
    bool differs = false;
    bool numbering = kept.count == 0 && !passUnchanged;
    bool carrying = !numbering && LoadedKeys().Follows(ContactLog, ContactLog.Revision);
    if (numbering) LoadedKeys().Restart();
    std::unique_ptr<FreshKeys> keys = numbering ? std::make_unique<FreshKeys>(LoadedKeys(), bytes) : nullptr;
    const LogReading reading = readRecords(bytes, [&](LogScanner& r, int n) {
        ContactRecord& rec = ContactLog.Rec[n];
        const qsizetype start = r.Position();
        std::array<LogScanner::Slice, 20> v;
        r.ReadAll(v.data(), static_cast<int>(v.size()));
        const bool freshSlot = isFreshSlot(rec);
        if (!freshSlot) {
            if (numbering) { // the records read so far are read again if keys are to be carried
                for (int i = kept.count + 1; i < n; ++i) read->push_back(i);
                numbering = false;
            }
            if (holdsValues(rec, v)) return;
            differs = true;
        }
        if (!numbering) read->push_back(n);
        differs |= fill(rec, v, r.Begin() + start, r.Position() - start, freshSlot, fresh, held);
        if (numbering) {
            LoadedKeys().Append(keys->Of(v, rec));
        } else if (carrying) {
            if (!keys) keys = std::make_unique<FreshKeys>(LoadedKeys(), bytes);
            readKeys->push_back(keys->Of(v, rec));
        }
    }, kept, ends, passUnchanged);
    if (!carrying || readKeys->size() != read->size()) readKeys->clear();
    ContactLog.Count = reading.count;
    *changed = differs;
    *numbered = numbering;
    return reading;
}

// Whether line (one record's line, as LogLine writes it) reads back as exactly rec.
bool readsBackAs(const QByteArray& line, const ContactRecord& rec) {
    try {
        LogScanner r(line);
        std::array<LogScanner::Slice, 20> v;
        r.ReadAll(v.data(), static_cast<int>(v.size()));
        return r.AtEnd() && holdsValues(rec, v);
    } catch (const VbError&) {
        return false;
    }
}

} // namespace logfile

} // namespace tylog
