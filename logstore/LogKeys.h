#pragma once
// The short fields the rescore reads of every record (St / Prv / Country, county, band, mode), their
// texts numbered among the log's texts of each field without regard to case, and for every record its
// numbers and whether its call holds "/M". A reload's rules (the score, the state grid, the county and
// DX lists) then read a few bytes a record and decide once for each distinct text, instead of reading
// every record's texts once for each rule. A number may outlive the records that held its text: what
// the log holds is read from the records' numbers. The store keeps the keys as it changes the log: a
// first load numbers the records as it reads them, their bytes at hand, and its rewrites and reloads
// carry them over, numbering only the records they changed; else the keys follow the log as its
// indexes do: made anew for another log or a new revision, taking the records added at the end as
// they come.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tylog {

struct ContactLogData;
struct ContactRecord;

enum class KeyField { Spc, County, Band, Mode };

// The record's text of a key field.
const QString& KeyText(const ContactRecord& r, KeyField f);

struct ContactKeys {
    std::array<std::int32_t, 4> number{-1, -1, -1, -1}; // by KeyField; -1 for an empty field
    bool mobileCall = false;
    int Of(KeyField f) const { return number[static_cast<std::size_t>(f)]; }
};

class LogKeys {
public:
    LogKeys();
    ~LogKeys();
    LogKeys(const LogKeys&) = delete;
    LogKeys& operator=(const LogKeys&) = delete;

    // The keys of record i (1..Count of the log they follow).
    const ContactKeys& Of(int record) const { return keys_[static_cast<std::size_t>(record - 1)]; }
    // The texts of a field's numbers, number 0 first, each as it was first met.
    const QStringList& Texts(KeyField f) const;
    // The number of a text without regard to case; -1 for a text no number stands for.
    int Find(KeyField f, const QString& text) const;

    // Brings the keys up to records 1..Count of the log.
    void Follow(const ContactLogData& log);

    // The store's first load: Restart, then Append each record's keys in order as it is read (its
    // numbers from NumberOf), then Adopt for the log once its records are its own (count and revision
    // set).
    void Restart();
    int NumberOf(KeyField f, const QString& text);
    void Append(const ContactKeys& keys) { keys_.push_back(keys); }
    void Adopt(const ContactLogData& log);
    // Whether the keys follow the log at this revision.
    bool Follows(const ContactLogData& log, std::uint64_t revision) const { return &log == log_ && revision == revision_; }
    // The store's change of the log from revision `from`, known record by record: record `removed`
    // (0: none) taken out, the records listed (in rising order) and those past the keys held numbered
    // anew, the rest kept. The listed records' keys are theirKeys when it holds one for each (numbered
    // as the store read them), else numbered from their texts. Keys that did not follow the log at
    // `from` are left to be made anew.
    void Carry(const ContactLogData& log, std::uint64_t from, int removed, const std::vector<int>& changed,
               const std::vector<ContactKeys>& theirKeys = {});

private:
    class Numbers;
    ContactKeys keysOf(const ContactRecord& r);

    const ContactLogData* log_ = nullptr;
    std::uint64_t revision_ = 0;
    std::vector<ContactKeys> keys_;
    std::array<std::unique_ptr<Numbers>, 4> numbers_;
};

// The keys of records 1..Count of the log, brought up to date.
const LogKeys& KeysOf(const ContactLogData& log);
// The keys the store's first load fills (KeysOf hands out the same).
LogKeys& LoadedKeys();

// Whether a call holds "/M" (either case): a mobile station. Over its text, or its bytes in the file.
bool CallHoldsMobile(const QString& call);
template <class Char>
bool HoldsMobile(const Char* call, std::int64_t size) {
    for (std::int64_t i = 0; i + 1 < size; ++i)
        if (call[i] == '/' && (call[i + 1] == 'M' || call[i + 1] == 'm')) return true;
    return false;
}

} // namespace tylog
