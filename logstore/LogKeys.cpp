/*
 * Numbers the key fields of contact records and keeps one ContactKeys per record in step with a
 * ContactLogData. Each field has its own Numbers table: a hash of exact spellings sits in front of
 * a case-folded map, and a new number is handed out only for a folded text not met before. LogKeys
 * ties these tables to one log and revision. Follow starts over when the log, the revision or a
 * smaller count breaks that link, and otherwise appends keys for records past those held; Carry
 * patches keys after a known edit; Adopt accepts keys appended during a first load.
 */
#include "logstore/LogKeys.h"
#include "core/ShortHash.h"
#include "logstore/ContactLog.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace tylog {

const QString& KeyText(const ContactRecord& r, KeyField f) {
    switch (f) {
    case KeyField::Spc: return r.Spc;
    case KeyField::County: return r.County;
    case KeyField::Band: return r.Band;
    // Mode leaves the switch and is returned after it, which also covers a value outside the four
    // enumerators.
    case KeyField::Mode: break;
    }
    return r.Mode;
}

bool CallHoldsMobile(const QString& call) { return HoldsMobile(reinterpret_cast<const char16_t*>(call.constData()), call.size()); }

// The numbers of one field's texts. A text is found by its exact spelling (a log spells each name one
// way or a few) and folded only the first time a spelling is met.
class LogKeys::Numbers {
public:
    const QStringList& Texts() const { return texts_; }

    // An empty text gets -1 and is never stored. Before a new spelling goes in, the slots grow so
    // they stay at most half full, which keeps every probe chain ending at an empty slot.
    int OfText(const QString& text) {
        if (text.isEmpty()) return -1;
        const std::uint32_t h = hashOf(text);
        if (const int known = spelled(text, h); known != kUnspelled) return known;
        const int number = numberOfNew(text);
        if ((spellings_.size() + 1) * 2 > slots_.size()) grow();
        insert({h, static_cast<int>(spellings_.size()), number});
        spellings_.push_back(text); // held, so that the spelling compared stays what it was
        return number;
    }

    // Never inserts: an unmet spelling falls back to the folded map, so once "W1" is numbered,
    // "w1" finds the same number.
    int Find(const QString& text) const {
        if (text.isEmpty()) return -1;
        if (const int known = spelled(text, hashOf(text)); known != kUnspelled) return known;
        return byFolded_.value(text.toCaseFolded(), -1);
    }

private:
    static constexpr int kUnspelled = -2;
    static std::uint32_t hashOf(const QString& text) {
        return ShortHash(text.constData(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    // The number of a spelling met before, or kUnspelled.
    int spelled(const QString& text, std::uint32_t h) const {
        // Linear probing from the hash's low bits; the empty check comes first because mask() of
        // an empty vector would wrap.
        for (std::size_t i = h & mask(); !slots_.empty() && slots_[i].spelling >= 0; i = (i + 1) & mask()) {
            const Spelling& s = slots_[i];
            const QString& known = spellings_[static_cast<std::size_t>(s.spelling)];
            if (s.hash == h && known.size() == text.size() &&
                std::memcmp(known.constData(), text.constData(), static_cast<std::size_t>(text.size()) * sizeof(QChar)) == 0)
                return s.number;
        }
        return kUnspelled;
    }
    struct Spelling {
        std::uint32_t hash = 0;
        int spelling = -1; // into spellings_; -1: an empty slot
        int number = -1;
    };
    int numberOfNew(const QString& text) {
        const QString folded = text.toCaseFolded();
        const auto it = byFolded_.constFind(folded);
        if (it != byFolded_.cend()) return it.value();
        // Numbers are dense and rise from 0 in the order folded texts are first met, so a number
        // is its index in texts_.
        const int number = static_cast<int>(texts_.size());
        byFolded_.insert(folded, number);
        texts_ << text;
        return number;
    }
    std::size_t mask() const { return slots_.size() - 1; }
    void insert(const Spelling& s) {
        std::size_t i = s.hash & mask();
        while (slots_[i].spelling >= 0) i = (i + 1) & mask();
        slots_[i] = s;
    }
    void grow() {
        // Starts at 64 slots and doubles; re-inserting uses each stored hash, so no text is hashed
        // again.
        std::vector<Spelling> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const Spelling& s : old)
            if (s.spelling >= 0) insert(s);
    }

    QStringList texts_;
    QHash<QString, int> byFolded_;
    std::vector<Spelling> slots_; // open addressing, a power of two, at most half full
    std::vector<QString> spellings_;
};

LogKeys::LogKeys() { Restart(); }
LogKeys::~LogKeys() = default;

const QStringList& LogKeys::Texts(KeyField f) const { return numbers_[static_cast<std::size_t>(f)]->Texts(); }

void LogKeys::Restart() {
    log_ = nullptr;
    revision_ = 0;
    keys_.clear();
    // New tables as well as new keys: numbers from the log followed before are dropped, not
    // reused.
    for (auto& n : numbers_) n = std::make_unique<Numbers>();
}

int LogKeys::Find(KeyField f, const QString& text) const { return numbers_[static_cast<std::size_t>(f)]->Find(text); }

int LogKeys::NumberOf(KeyField f, const QString& text) { return numbers_[static_cast<std::size_t>(f)]->OfText(text); }

void LogKeys::Adopt(const ContactLogData& log) {
    // The appended keys must match the log's count one for one; otherwise everything is dropped
    // and the next Follow numbers from scratch.
    if (static_cast<int>(keys_.size()) != log.Count) {
        Restart();
        return;
    }
    log_ = &log;
    revision_ = log.Revision;
}

void LogKeys::Follow(const ContactLogData& log) {
    if (&log != log_ || log.Revision != revision_ || log.Count < static_cast<int>(keys_.size())) {
        Restart();
        log_ = &log;
        revision_ = log.Revision;
    }
    keys_.reserve(static_cast<std::size_t>(log.Count));
    // Rec is indexed from 1 and keys_ from 0, so keys_[i - 1] belongs to record i.
    for (int i = static_cast<int>(keys_.size()) + 1; i <= log.Count; ++i) keys_.push_back(keysOf(log.Rec[static_cast<std::size_t>(i)]));
}

void LogKeys::Carry(const ContactLogData& log, std::uint64_t from, int removed, const std::vector<int>& changed,
                    const std::vector<ContactKeys>& theirKeys) {
    if (&log != log_ || from != revision_) return;
    // The removed record's keys go first, so the later keys shift down as the log's records did.
    if (removed >= 1 && removed <= static_cast<int>(keys_.size())) keys_.erase(keys_.begin() + (removed - 1));
    const int held = std::min(static_cast<int>(keys_.size()), log.Count);
    keys_.resize(static_cast<std::size_t>(held));
    const bool given = theirKeys.size() == changed.size();
    const auto keysOfRecord = [&](std::size_t j) {
        return given ? theirKeys[j] : keysOf(log.Rec[static_cast<std::size_t>(changed[j])]);
    };
    std::size_t j = 0;
    // Example: changed {2, 5}, held 3, Count 6. Record 2 is replaced in place; records 4 and 6 are
    // numbered from their texts, and record 5 takes its listed keys.
    for (; j < changed.size() && changed[j] <= held; ++j)
        if (changed[j] >= 1) keys_[static_cast<std::size_t>(changed[j] - 1)] = keysOfRecord(j);
    for (int i = held + 1; i <= log.Count; ++i) {
        while (j < changed.size() && changed[j] < i) ++j;
        keys_.push_back(j < changed.size() && changed[j] == i ? keysOfRecord(j)
                                                               : keysOf(log.Rec[static_cast<std::size_t>(i)]));
    }
    // The revision advances only here; a `from` that did not match returned early, so the next
    // Follow starts over.
    revision_ = log.Revision;
}

ContactKeys LogKeys::keysOf(const ContactRecord& r) {
    ContactKeys k;
    for (KeyField f : {KeyField::Spc, KeyField::County, KeyField::Band, KeyField::Mode})
        k.number[static_cast<std::size_t>(f)] = numbers_[static_cast<std::size_t>(f)]->OfText(KeyText(r, f));
    k.mobileCall = CallHoldsMobile(r.Call);
    return k;
}

LogKeys& LoadedKeys() {
    // One instance for the process, made on the first call, shared by the first load and KeysOf.
    static LogKeys keys;
    return keys;
}

const LogKeys& KeysOf(const ContactLogData& log) {
    LogKeys& keys = LoadedKeys();
    keys.Follow(log);
    return keys;
}

} // namespace tylog
