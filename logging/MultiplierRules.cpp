#include "logging/MultiplierRules.h"
#include "core/SectionTable.h"
#include "logging/DupeRules.h"
#include "logstore/ContactLog.h"
#include "logstore/CountyTable.h"
#include "logstore/LogKeys.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace tylog {

namespace {
// 0..675 for two ASCII letters in either case; -1 otherwise.
int twoLetterKey(QStringView s) {
    if (s.size() != 2) return -1;
    int key = 0;
    for (QChar ch : s) {
        char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z') c -= 32;
        if (c < u'A' || c > u'Z') return -1;
        key = key * 26 + (c - u'A');
    }
    return key;
}
} // namespace

SectionIndex::SectionIndex(const SectionTableData& table) : table_(table) {
    const int last = std::min<int>(table.Count, static_cast<int>(table.Abbrev.size()) - 1);
    for (int i = last; i >= 1; --i) { // from the end: the first row of an abbreviation wins
        const int key = twoLetterKey(table.Abbrev[static_cast<size_t>(i)]);
        if (key >= 0) twoLetter_[static_cast<size_t>(key)] = static_cast<short>(i);
    }
}

int SectionIndex::RowOf(const QString& abbrev) const {
    const int key = twoLetterKey(abbrev);
    if (key >= 0) {
        const int row = twoLetter_[static_cast<size_t>(key)];
        if (row > 0) return row;
    }
    // Abbreviations of other lengths (none in the table) and letters the index does not hold.
    return abbrev.size() == 2 && key >= 0 ? 0 : FindSection(abbrev, table_);
}

bool CountsAsDX(const QString& spc) {
    if (spc.size() <= 3) return false;
    for (QLatin1StringView notDX : {QLatin1StringView("Not Found"), QLatin1StringView("Canada"), QLatin1StringView("USA"),
                                    QLatin1StringView("Alaska"), QLatin1StringView("Hawaii")})
        if (spc.size() == notDX.size() && spc.compare(notDX, Qt::CaseInsensitive) == 0) return false;
    return true;
}

int DXBandIndex(const QString& band) {
    // "160" 1, "80" 2, "40" 3, "20" 4, "15" 5, "10" 6, "6" 7: told by length and digits, no text compared.
    const auto d = [&](qsizetype i) { return band[i].unicode(); };
    switch (band.size()) {
    case 1: return d(0) == u'6' ? 7 : 0;
    case 2:
        if (d(1) != u'0') return d(0) == u'1' && d(1) == u'5' ? 5 : 0;
        switch (d(0)) {
        case u'8': return 2;
        case u'4': return 3;
        case u'2': return 4;
        case u'1': return 6;
        default: return 0;
        }
    case 3: return d(0) == u'1' && d(1) == u'6' && d(2) == u'0' ? 1 : 0;
    default: return 0;
    }
}

bool IsNewDX(const QString& spc, const QString& band, const DXWorkedLists& lists, const DXWorkedCounts& counts) {
    if (!CountsAsDX(spc)) return false;
    const int k = DXBandIndex(band);
    if (k == 0) return true;
    const QStringList& list = lists[static_cast<size_t>(k)];
    const int n = std::min<int>(counts[static_cast<size_t>(k)], static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (SameNoCase(list[i], spc)) return false;
    return true;
}

void FillDXWorkedLists(const ContactLogData& log, DXWorkedLists& lists, DXWorkedCounts& counts) {
    // Which St / Prv / Country numbers are DX countries and which band numbers have a list, decided
    // once each; then each record's numbers.
    const LogKeys& keys = KeysOf(log);
    std::vector<char> dx;
    for (const QString& spc : keys.Texts(KeyField::Spc)) dx.push_back(CountsAsDX(spc));
    std::vector<int> bandList;
    for (const QString& band : keys.Texts(KeyField::Band)) bandList.push_back(DXBandIndex(band));
    std::array<std::vector<char>, 8> seen;
    for (int k = 1; k <= 7; ++k) {
        lists[static_cast<size_t>(k)] = QStringList{QString()};
        counts[static_cast<size_t>(k)] = 0;
        seen[static_cast<size_t>(k)].assign(dx.size(), 0);
    }
    for (int i = 1; i <= log.Count; ++i) {
        const ContactKeys& key = keys.Of(i);
        const int spc = key.Of(KeyField::Spc), band = key.Of(KeyField::Band);
        if (spc < 0 || band < 0 || !dx[static_cast<size_t>(spc)]) continue;
        const auto k = static_cast<size_t>(bandList[static_cast<size_t>(band)]);
        if (k == 0 || seen[k][static_cast<size_t>(spc)]) continue;
        seen[k][static_cast<size_t>(spc)] = 1;
        lists[k].append(keys.Texts(KeyField::Spc)[spc]); // its own spelling is not read: the lists are told by name alone
        counts[k] += 1;
    }
}

void SortNoCase(QStringList& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

QStringList WorkedDXCountries(const ContactLogData& log) {
    const LogKeys& keys = KeysOf(log);
    std::vector<char> dx; // 1: a DX country not met yet; 0: no DX country, or met
    for (const QString& spc : keys.Texts(KeyField::Spc)) dx.push_back(CountsAsDX(spc));
    QStringList out;
    for (int i = 1; i <= log.Count; ++i) {
        const int spc = keys.Of(i).Of(KeyField::Spc);
        if (spc < 0 || !dx[static_cast<size_t>(spc)]) continue;
        dx[static_cast<size_t>(spc)] = 0;
        out << log.Rec[static_cast<size_t>(i)].Spc;
    }
    SortNoCase(out);
    return out;
}

CountyLists CountiesWorkedAndToGo(const ContactLogData& log) {
    // Each county once, told by its number, as first spelled; each is worked off the table at the
    // first row of its name.
    const LogKeys& keys = KeysOf(log);
    CountyLists out;
    std::vector<char> held(static_cast<size_t>(keys.Texts(KeyField::County).size()), 0);
    for (int i = 1; i <= log.Count; ++i) {
        const int county = keys.Of(i).Of(KeyField::County);
        if (county < 0 || held[static_cast<size_t>(county)]) continue;
        held[static_cast<size_t>(county)] = 1;
        out.worked << log.Rec[static_cast<size_t>(i)].County;
    }
    const int rows = static_cast<int>(CountyTable.Count);
    for (int row = 1; row <= rows; ++row) {
        const QString& name = CountyTable.Name[static_cast<size_t>(row)];
        const int county = keys.Find(KeyField::County, name);
        if (county >= 0 && held[static_cast<size_t>(county)] == 1) {
            held[static_cast<size_t>(county)] = 2; // a later row of the same name stays to be worked
            continue;
        }
        out.toWork << name;
    }
    return out;
}

CountyLists WorkedAndRemainingCounties(const ContactLogData& log) {
    CountyLists out = CountiesWorkedAndToGo(log);
    SortNoCase(out.worked);
    SortNoCase(out.toWork);
    return out;
}

} // namespace tylog
