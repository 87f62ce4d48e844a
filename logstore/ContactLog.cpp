#include "logstore/ContactLog.h"
#include "core/ProcessState.h"
#include "core/StationSettingsFile.h"
#include "logstore/LogKeys.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Session.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"
#include "platform/Diagnostics.h"

#include <QDate>
#include <QDir>
#include <QTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tylog {

namespace {

const QString kLogName = QStringLiteral("log.txt");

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

QString foundLog() { return FindNoCase(Folders.ProgramFolder, kLogName); }

void requireLoaded() {
    // A log that failed to load is never overwritten with what little was read of it.
    if (!ContactLog.Loaded) throw VbError(5, "The log has not been loaded.");
}

template <class TextTest>
bool everyText(const ContactRecord& r, TextTest&& test) {
    for (TextField f : kHead)
        if (!test(r.*f)) return false;
    for (TextField f : kTail)
        if (!test(r.*f)) return false;
    return true;
}

bool isEmptyRecord(const ContactRecord& r) {
    return r.Spare16 == 0 && everyText(r, [](const QString& t) { return t.isEmpty(); });
}

void clearAbove(int count) {
    for (int i = count + 1; i <= ContactLogData::Capacity; ++i)
        if (!isEmptyRecord(ContactLog.Rec[i])) ContactLog.Rec[i] = ContactRecord{};
}

// The value rules of ValueReader, worked on the file's bytes: a reload runs on every band and mode
// change, and converting the whole file and copying every value out of it costs more than the rest
// of the load together. Special characters are ASCII and map to themselves, so positions agree.
//
// Where values end is found from a bit mask of the file's quotes, 64 bytes to a word, made the first
// time a value is read: a log is some 20 short values a line, and a branch per byte that mispredicts
// at each value's end costs more than reading it. The quotes still ahead are kept as the word they
// are in and its bits from the read position on, so a value quoted with a comma or a line end after
// it (nearly every value of a log) is read by taking its two quotes off the mask.
class LogScanner {
public:
    struct Slice {
        const char* begin;
        qsizetype size;
        bool bare; // unquoted: trimmed like ValueReader trims it
    };

    explicit LogScanner(const QByteArray& bytes, qsizetype from = 0)
        : begin_(bytes.constData()), p_(begin_ + from), end_(begin_ + bytes.size()), contentEnd_(end_) {
        // Blank lines, trailing blanks and an end mark (^Z) after the last record are no contact.
        while (contentEnd_ > begin_ && isEndMark(contentEnd_[-1])) --contentEnd_;
    }
    bool AtEnd() const { return p_ >= end_; }
    const char* Begin() const { return begin_; }
    const char* End() const { return end_; }
    // At a record's start: whether only end marks are left.
    bool AtContentEnd() const { return p_ >= contentEnd_; }
    // Where the next value starts: the offset of the end of what has been read, its separator included.
    qsizetype Position() const { return p_ - begin_; }
    static bool isEndMark(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A'; }

    Slice Next() {
        Slice s;
        if (Read(&s, 1) == 0) {
            s = general();
            follow();
        }
        return s;
    }

    // Reads up to n values into v as n calls of Next would, while they are quoted with a comma, or
    // CR LF, right after the closing quote, or are one digit before a comma (the number the store
    // writes); returns how many. The scanner's state stays in registers: the quotes still ahead are
    // the rest of word w and the words after it, so the first of them is the opening quote at p.
    int Read(Slice* v, int n) {
        if (!marked_) markQuotes();
        const std::uint64_t* word = words_.data() + w_;
        const std::uint64_t* const lastWord = words_.data() + words_.size() - 1;
        const char* wordStart = begin_ + ((first_ + w_) << 6);
        const char* const end = end_;
        const char* p = p_;
        std::uint64_t mask = mask_; // the quotes of *word at or after p
        Slice* out = v;
        Slice* const full = v + n;
        while (out < full && p < end) {
            if (*p != '"') {
                if (*p < '0' || *p > '9' || p + 1 >= end || p[1] != ',') break;
                *out++ = {p, 1, true}; // no quote passed
                p += 2;
                continue;
            }
            // The opening quote at p is the first ahead; the closing one the next.
            const std::uint64_t* wq = word;
            const char* qStart = wordStart;
            std::uint64_t m = mask;
            const auto toQuote = [&] { // on to the word of the next quote ahead, if there is one
                while (m == 0 && wq < lastWord) m = *++wq, qStart += 64;
            };
            toQuote();
            m &= m - 1;
            toQuote();
            if (m == 0) break;
            const char* q = qStart + std::countr_zero(m);
            const char* next;
            if (q + 1 < end && q[1] == ',') next = q + 2;
            else if (q + 2 < end && q[1] == '\r' && q[2] == '\n') next = q + 3;
            else break;
            *out++ = {p + 1, q - p - 1, false};
            p = next;
            word = wq;
            wordStart = qStart;
            mask = m & (m - 1); // no quote between the closing one and next
        }
        const int read = static_cast<int>(out - v);
        w_ = word - words_.data();
        mask_ = mask;
        if (read > 0) {
            p_ = p;
            separator_ = p - (p[-1] == '\n' ? 2 : 1);
            unclosed_ = false;
        }
        return read;
    }

    // Reads n values into v, as n calls of Next would.
    void ReadAll(Slice* v, int n) {
        for (int i = 0; i < n;) {
            i += Read(v + i, n - i);
            if (i < n) v[i++] = Next();
        }
    }

    // Passes over n bytes that end with a separator (a line end or a comma), as reading the values in
    // them would.
    void Skip(qsizetype n) {
        p_ += n;
        separator_ = p_ - 1;
        unclosed_ = false;
        if (marked_) follow();
    }

    // Of the last value read: whether its opening quote ran to the end of the text, and the separator
    // that ended it (up to the end of what it consumed).
    bool LastUnclosed() const { return unclosed_; }
    QByteArray LastSeparator() const { return QByteArray(separator_, p_ - separator_); }

private:
    // Any other value, as ValueReader reads it.
    Slice general() {
        if (p_ >= end_) throw VbError(VbError::InputPastEnd, "Input past end of file");
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t')) ++p_;
        Slice s;
        if (p_ < end_ && *p_ == '"') {
            const char* start = ++p_;
            p_ = findQuote(p_);
            s = {start, p_ - start, false};
            unclosed_ = p_ >= end_;
            if (p_ < end_) ++p_;
            skipToSeparator();
        } else {
            const char* start = p_;
            skipToSeparator();
            s = {start, p_ - start, true};
            unclosed_ = false;
        }
        separator_ = p_;
        if (p_ < end_) {
            if (*p_ == ',') {
                ++p_;
            } else if (*p_ == '\r') {
                ++p_;
                if (p_ < end_ && *p_ == '\n') ++p_;
            } else if (*p_ == '\n') {
                ++p_;
            }
        }
        return s;
    }
    void skipToSeparator() {
        while (p_ < end_ && *p_ != ',' && *p_ != '\r' && *p_ != '\n') ++p_;
    }

    const char* wordStart(qsizetype w) const { return begin_ + ((first_ + w) << 6); }
    // Moves w and m (word w's quotes still ahead) on to the first word of the count with a quote ahead;
    // false when there is none.
    static bool nextQuote(const std::uint64_t* words, qsizetype count, qsizetype& w, std::uint64_t& m) {
        while (m == 0 && w + 1 < count) m = words[++w];
        return m != 0;
    }
    // The quotes from the read position's 64 bytes to the end, one word each.
    [[gnu::noinline]] void markQuotes() {
        marked_ = true;
        first_ = (p_ - begin_) >> 6;
        const qsizetype size = end_ - begin_;
        const qsizetype words = std::max<qsizetype>(1, (size + 63) / 64 - first_);
        words_.assign(static_cast<std::size_t>(words), 0);
        for (qsizetype k = 0; k < words; ++k) {
            const char* p = wordStart(k);
            std::uint64_t m = 0;
            qsizetype i = 0;
#ifdef __SSE2__
            if (end_ - p >= 64) {
                const __m128i quote = _mm_set1_epi8('"');
                for (; i < 64; i += 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                    m |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)))} << i;
                }
            }
#endif
            for (; i < 64 && p + i < end_; ++i)
                if (p[i] == '"') m |= std::uint64_t{1} << i;
            words_[static_cast<std::size_t>(k)] = m;
        }
        follow();
    }
    // The mask follows the read position: the quotes at or after it.
    void follow() {
        const qsizetype at = p_ - begin_;
        w_ = (at >> 6) - first_;
        if (w_ >= static_cast<qsizetype>(words_.size())) {
            w_ = static_cast<qsizetype>(words_.size()) - 1;
            mask_ = 0;
            return;
        }
        mask_ = words_[static_cast<std::size_t>(w_)] & (~std::uint64_t{0} << (at & 63));
    }
    // The first '"' at or after from (not before the read position), or end_.
    const char* findQuote(const char* from) const {
        if (from >= end_) return end_;
        const qsizetype at = from - begin_;
        qsizetype w = (at >> 6) - first_;
        const qsizetype words = static_cast<qsizetype>(words_.size());
        std::uint64_t m = words_[static_cast<std::size_t>(w)] & (~std::uint64_t{0} << (at & 63));
        if (!nextQuote(words_.data(), words, w, m)) return end_;
        return wordStart(w) + std::countr_zero(m);
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    const char* contentEnd_;
    const char* separator_ = nullptr;
    bool unclosed_ = false;
    bool marked_ = false;
    qsizetype first_ = 0;              // the word (64 bytes from the start) words_ begins with
    std::vector<std::uint64_t> words_; // the quotes, a bit for each byte
    qsizetype w_ = 0;                  // the word of words_ the read position is in, or the last
    std::uint64_t mask_ = 0;           // its quotes at or after the read position
};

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

double numberOf(const LogScanner::Slice& s);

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

double numberOf(const LogScanner::Slice& s) {
    if (s.bare && s.size == 1 && s.begin[0] == '0') return 0; // what the store itself writes
    double d = 0;
    return ParseNumber(textOf(s), &d) ? d : 0.0;
}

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

// What the store knows of log.txt's end from its own last load, append or rewrite: the joint for the
// next line. It holds while the file is that same file, of that size and modification time; anything
// else reads the file again, so a log changed by hand meanwhile is judged as it is now.
struct KnownEnd {
    QByteArray path;
    FileState file;
    QByteArray joint;
    off_t wholeEnd = 0; // where the bytes of the last whole record end (end marks may follow)
};
KnownEnd gKnownEnd;

bool isKnownFile(const struct stat& st) {
    const FileState& k = gKnownEnd.file;
    return k.valid && S_ISREG(st.st_mode) && st.st_dev == k.dev && st.st_ino == k.ino && st.st_size == k.size &&
           st.st_mtim.tv_sec == k.mtime.tv_sec && st.st_mtim.tv_nsec == k.mtime.tv_nsec;
}

void rememberState(const QByteArray& nativePath, const FileState& file, const QByteArray& joint, qint64 wholeEnd) {
    gKnownEnd.path = nativePath;
    gKnownEnd.file = file;
    gKnownEnd.joint = joint;
    gKnownEnd.wholeEnd = wholeEnd < 0 ? file.size : static_cast<off_t>(wholeEnd);
}

// wholeEnd below 0: the file ends after its last whole record.
void rememberEnd(const QString& path, const QByteArray& joint, qint64 wholeEnd) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    FileState file;
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) file = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    rememberState(native, file, joint, wholeEnd);
}

bool knownEnd(const QByteArray& nativePath, QByteArray* joint, qint64* size, qint64* wholeEnd) {
    struct stat st {};
    if (!gKnownEnd.file.valid || gKnownEnd.path != nativePath ||
        ::stat(gKnownEnd.path.constData(), &st) != 0 || !isKnownFile(st))
        return false;
    *joint = gKnownEnd.joint;
    *size = st.st_size;
    *wholeEnd = gKnownEnd.wholeEnd;
    return true;
}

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
LoadedBytes gLoaded;

// How many of the records the kept bytes hold a file's bytes begin with unchanged, and where the
// record after them starts: a restored archive or backup usually begins as the log it replaces. A
// record counts when its bytes, and the separator the scanner took after them, are the same in both
// and nothing after them could have made the scanner take more (a CR that an LF follows now).
struct KeptRecords {
    int count = 0;
    qsizetype end = 0;
};
// How many bytes a and b begin with alike, compared a block at a time (memcmp's speed) before the
// block they differ in is looked at byte by byte.
qsizetype commonPrefix(const char* a, const char* b, qsizetype n) {
    constexpr qsizetype kBlock = 256;
    qsizetype i = 0;
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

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

// Where one reading of a log's bytes ended, and why it stopped short when it did.
struct LogReading {
    enum class Fault { None, CutLastLine, ContactNotWhole, TooManyContacts };
    int count = 0;          // whole records
    qsizetype wholeEnd = 0; // where their bytes end: end marks follow, or the fault
    QByteArray joint;       // jointAfter them, when there is no fault
    Fault fault = Fault::None;
    int line = 0; // the line the faulty record starts on
};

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

void resetScore() {
    Run.QsoPoints = 0;
    Run.MultiplierCount = 0;
    for (int i = 1; i <= 7; ++i) Run.DXWorkedCount[i] = 0;
    for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 100; ++col) Run.MultiplierGrid[row][col] = 0;
}

// Writes bytes into the backup folder under the local minute's name and returns the copy's path; a
// second backup in the same minute (a close, a restart, a close again) takes "-2" after it and keeps
// the first.
QString writeBackup(const QByteArray& bytes) {
    QString folder = FindNoCase(Folders.DataFolder, "BACKUP");
    if (Folders.DataFolder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = Folders.BackupFolder;
        if (folder.isEmpty()) throw VbError(VbError::PathNotFound, "Path not found");
        QDir().mkdir(folder);
    }
    const QString path = UnusedFileName(folder, platform().clock->Now().toString("yyyyMMddhhmm"), ".log");
    WriteFileAtomic(path, bytes);
    return path;
}

// Copies log.txt into the backup folder.
void copyToBackup() { writeBackup(ReadAllBytes(foundLog())); }

// A log whose last line is cut short (a power cut while a contact was written, a copy broken off):
// the whole file is copied into BACKUP first, then the operator may set the cut line aside (the log
// keeps its whole contacts, the copy keeps everything). True when log.txt now ends after its last
// whole contact; false when it is left as it was, the reason in *why.
bool offerToSetCutLineAside(const QString& path, const QByteArray& bytes, const LogReading& reading, QString* why) {
    const QString nl = CrLf;
    const QString file = QDir::toNativeSeparators(path);
    QString copy;
    try {
        copy = writeBackup(bytes);
    } catch (const VbError& e) {
        *why = file + " cannot be read as a contact log (" + faultText(reading) + ")." + nl + nl +
               "No copy of it could be made in BACKUP (" + e.Description + "), so it was left as it is.";
        return false;
    }
    const QString prompt =
        file + " cannot be read as a contact log: " + faultText(reading) + ". The program or the computer " +
        "probably stopped while that contact was being written." + nl + nl + "A copy of the whole file is in " +
        QDir::toNativeSeparators(copy) + "." + nl + nl + "Set the cut line aside and go on logging? The log keeps " +
        QString("its %1 whole contacts; the cut line stays in the copy.").arg(reading.count) + nl + nl +
        "No ends the program and leaves the log as it is.";
    if (MsgBox(prompt, vbYesNo | vbExclamation, "File Error") != vbYes) {
        why->clear(); // the operator chose to end: nothing more to say
        return false;
    }
    try {
        WriteFileAtomic(path, bytes.left(reading.wholeEnd));
    } catch (const VbError& e) {
        *why = "The cut line could not be set aside: " + e.Description + nl + nl + "The log was left as it is; " +
               "the copy is in " + QDir::toNativeSeparators(copy) + ".";
        return false;
    }
    return true;
}

} // namespace

QByteArray LogLine(const ContactRecord& r) {
    ValueWriter w;
    for (TextField f : kHead) w.Text(r.*f);
    w.Double(r.Spare16);
    for (TextField f : kTail) w.Text(r.*f);
    w.EndLine();
    return w.Bytes();
}

QString WorkingLogPath() { return foundLog(); }

std::uint64_t NextLogRevision() {
    static std::uint64_t last = 0;
    return ++last;
}

namespace {

// The digits of text[at .. at + n), or -1 when one is not a digit.
int digitsAt(const QString& text, qsizetype at, qsizetype n) {
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The date and time as the store writes them ("yyyy/MM/dd", "hh:mm:ss") read by hand; any other form
// goes through the general parser.
QDate dateOf(const QString& d) {
    if (d.size() == 10 && d[4] == u'/' && d[7] == u'/') {
        const int y = digitsAt(d, 0, 4), m = digitsAt(d, 5, 2), day = digitsAt(d, 8, 2);
        if (y >= 0 && m >= 0 && day >= 0) return QDate::isValid(y, m, day) ? QDate(y, m, day) : QDate();
    }
    return QDate::fromString(d, "yyyy/MM/dd");
}

QTime timeOf(const QString& t) {
    if (t.size() == 8 && t[2] == u':' && t[5] == u':') {
        const int h = digitsAt(t, 0, 2), m = digitsAt(t, 3, 2), s = digitsAt(t, 6, 2);
        if (h >= 0 && m >= 0 && s >= 0) return QTime::isValid(h, m, s) ? QTime(h, m, s) : QTime();
    }
    QTime time = QTime::fromString(t, "hh:mm:ss");
    if (!time.isValid()) time = QTime::fromString(t, "hh:mm");
    if (!time.isValid()) time = QTime::fromString(t, "h:mm");
    return time;
}

bool sameString(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }

} // namespace

bool ContactMoment(const ContactRecord& r, std::int64_t* secondsSinceEpoch) {
    ContactRecordCache& c = r.Cache;
    if (!c.momentKnown || !sameString(c.date, r.Date) || !sameString(c.time, r.Time)) {
        const QDate d = dateOf(r.Date);
        const QTime t = timeOf(r.Time);
        c.momentValid = d.isValid() && t.isValid();
        c.moment = c.momentValid ? (d.toJulianDay() - 2440588) * 86400 + t.msecsSinceStartOfDay() / 1000 : 0;
        c.date = r.Date;
        c.time = r.Time;
        c.momentKnown = true;
    }
    *secondsSinceEpoch = c.moment;
    return c.momentValid;
}

namespace {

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

} // namespace

int CheckLogBytes(const QByteArray& bytes) {
    const LogReading reading = scanLog(bytes);
    if (reading.fault != LogReading::Fault::None) throw faultError(reading);
    return reading.count;
}

bool LoadLog() {
    const int before = ContactLog.Count;
    ContactLog.Count = 0;
    ContactLog.Loaded = false;
    resetScore();
    const QString path = foundLog();
    QString why;
    const std::uint64_t revisionBefore = ContactLog.Revision;
    for (bool setAside = false;; setAside = true) {
        QByteArray bytes;
        try {
            bytes = ReadAllBytes(path);
        } catch (const VbError& e) {
            why = e.Description;
            break;
        }
        // A reload that finds the records as they were keeps the revision, and with it every index.
        if (!setAside && gLoaded.count == before && gLoaded.revision == ContactLog.Revision && bytes == gLoaded.bytes) {
            ContactLog.Count = before;
            rememberEnd(path, gLoaded.joint, gLoaded.wholeEnd);
            return loaded();
        }
        // The records the new bytes begin with as they were are those records still: reading goes on
        // after them.
        const KeptRecords kept = setAside ? KeptRecords{} : recordsKeptIn(bytes, before);
        std::vector<qsizetype> ends;
        ends.reserve(std::max<std::size_t>(gLoaded.ends.size(), static_cast<std::size_t>(ContactLogData::Capacity)));
        ends.assign(gLoaded.ends.begin(), gLoaded.ends.begin() + kept.count);
        bool changed = false, numbered = false;
        std::vector<int> read;
        std::vector<ContactKeys> readKeys;
        const bool slotsAsKept = !setAside && gLoaded.count == before && gLoaded.revision == ContactLog.Revision &&
                                 gLoaded.ends.size() == static_cast<std::size_t>(before);
        const LogReading reading = readLog(bytes, &changed, &numbered, &read, &readKeys, kept, &ends, slotsAsKept);
        if (reading.fault == LogReading::Fault::None) {
            // After a cut line was set aside the slots hold the first reading, not what indexes saw.
            if (changed || setAside || ContactLog.Count != before) ContactLog.Revision = NextLogRevision();
            if (numbered) LoadedKeys().Adopt(ContactLog);
            else if (!setAside) LoadedKeys().Carry(ContactLog, revisionBefore, 0, read, readKeys);
            keepReading(bytes, reading, std::move(ends));
            rememberEnd(path, reading.joint, reading.wholeEnd);
            return loaded();
        }
        // Only whole records stay; the one cut short is dropped with everything above it.
        clearAbove(ContactLog.Count);
        if (!setAside && reading.fault == LogReading::Fault::CutLastLine) {
            if (!offerToSetCutLineAside(path, bytes, reading, &why)) break;
            ContactLog.Count = 0;
            continue;
        }
        why = QDir::toNativeSeparators(path) + " cannot be read as a contact log (" + faultText(reading) + ").";
        break;
    }
    ContactLog.Revision = NextLogRevision();
    gLoaded.count = -1;
    clearAbove(ContactLog.Count);
    // The operator who chose to end (No to setting the cut line aside) has been told enough.
    if (!why.isEmpty()) MsgBox("Error opening file." + QString(CrLf) + CrLf + why, vbOKOnly, "File Error");
    End();
    return false;
}

void ReadLogAhead() {
    if (ContactLog.Loaded || ContactLog.Count != 0) return;
    const QString path = foundLog();
    QByteArray bytes;
    try {
        bytes = ReadAllBytes(path);
    } catch (const VbError&) {
        return; // the load tells
    }
    std::vector<qsizetype> ends;
    ends.reserve(static_cast<std::size_t>(ContactLogData::Capacity));
    bool changed = false, numbered = false;
    std::vector<int> read;
    std::vector<ContactKeys> readKeys;
    const LogReading reading = readLog(bytes, &changed, &numbered, &read, &readKeys, KeptRecords{}, &ends, false);
    ContactLog.Revision = NextLogRevision();
    if (reading.fault != LogReading::Fault::None) {
        ContactLog.Count = 0;
        clearAbove(0);
        gLoaded.count = -1;
        return;
    }
    if (numbered) LoadedKeys().Adopt(ContactLog);
    keepReading(bytes, reading, std::move(ends));
    gLoaded.revision = ContactLog.Revision;
    gLoaded.count = ContactLog.Count;
}

void AppendLastContact() {
    requireLoaded();
    if (ContactLog.Count < 1 || ContactLog.Count > ContactLogData::Capacity)
        throw VbError(VbError::SubscriptOutOfRange, "Subscript out of range");
    // The new line continues the file as it is now, whatever wrote its last bytes: it must load as
    // one more record after the file's last complete one, or it is not written.
    const ContactRecord& rec = ContactLog.Rec[ContactLog.Count];
    const QByteArray line = LogLine(rec);
    const QString path = foundLog();
    const QByteArray native = QFile::encodeName(path);
    QByteArray joint;
    qint64 size = 0, wholeEnd = 0;
    if (!knownEnd(native, &joint, &size, &wholeEnd)) {
        const QByteArray current = QFileInfo(path).isFile() ? ReadAllBytes(path) : QByteArray();
        const LogReading reading = scanLog(current);
        if (reading.fault != LogReading::Fault::None) {
            const VbError e = faultError(reading);
            throw VbError(e.Number, QDir::toNativeSeparators(path) +
                                        " does not end after a complete contact, so a contact added to it could "
                                        "not be read back (" + e.Description + ").");
        }
        joint = reading.joint;
        size = current.size();
        wholeEnd = reading.wholeEnd;
    }
    gKnownEnd.file.valid = false;
    const bool follows = gLoaded.count == ContactLog.Count - 1 && gLoaded.revision == ContactLog.Revision &&
                         gLoaded.bytes.size() == size && wholeEnd == size && joint.isEmpty();
    gLoaded.count = -1;
    // End marks after the last record (blank lines, a ^Z) would shift the new line's values: the
    // line takes their place. The line ends with CR LF.
    FileState after;
    AppendSynced(path, joint + line, size, wholeEnd, &after);
    rememberState(native, after, QByteArray(), -1);
    if (follows && readsBackAs(line, rec)) {
        gLoaded.bytes += line;
        gLoaded.joint.clear();
        gLoaded.wholeEnd = gLoaded.bytes.size();
        gLoaded.count = ContactLog.Count;
        gLoaded.ends.push_back(gLoaded.bytes.size());
    }
}

QString ContactNotLoggedText(const VbError& e) {
    QString text = e.Description + CrLf + CrLf + "The contact was not logged; it is still in the entry line.";
    if (e.Number == VbError::DiskFull) text += " Free some space on the disk, then press Enter again to log it.";
    return text;
}

namespace {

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
    bytes.reserve(known ? gLoaded.bytes.size() + 1024 : static_cast<qsizetype>(ContactLog.Count) * 120);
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

void SaveLog() { rewriteLog(0); }

void DeleteContact(int k) {
    requireLoaded();
    if (k < 1 || k > ContactLog.Count) return;
    for (int i = k; i < ContactLog.Count; ++i) ContactLog.Rec[i] = std::move(ContactLog.Rec[i + 1]);
    ContactLog.Rec[ContactLog.Count] = ContactRecord{};
    --ContactLog.Count;
    rewriteLog(k);
}

void NewLog() {
    const QString nl = CrLf;
    const QString answer = InputBox("Are you sure that you want to start a new log file?  This function will ERASE "
                                    "the existing log file!" + nl + nl +
                                        "To verify that you want to start a new log file, please type: YES",
                                    "WARNING - Your existing log file will be ERASED!", QString());
    if (answer.toUpper() != QLatin1String("YES")) return;

    // Contacts on disk are never erased without a copy, whatever the count in memory says; when the
    // copy cannot be made the log is left as it is and the failure goes to the caller.
    const QFileInfo file(foundLog());
    if (file.isFile() && file.size() > 0) copyToBackup();
    Run.OperSecondsRunning = 0;
    Station.OperSecondsSaved = 0;
    WriteFileAtomic(foundLog(), QByteArray());
    ContactLog.Count = 0;
    SaveStationSettings();
    LoadLog();
}

void BackupLog() {
    if (ContactLog.Count == Run.BackupBaselineCount || ContactLog.Count <= 0) return;
    try {
        copyToBackup();
    } catch (const VbError& e) {
        // The window is closing: a backup that cannot be made is given up quietly.
        qCDebug(lcLogStore) << Q_FUNC_INFO << e.Description;
    }
}

} // namespace tylog
