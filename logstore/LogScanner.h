#pragma once
// Reads the values of log.txt's bytes (logstore/ContactLog.cpp and the files beside it).
#include "platform/VbError.h"

#include <QByteArray>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tylog::logfile {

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

} // namespace tylog::logfile
