/*
 * Keeps the host state's counties from TYCounty.txt in the shared CountyTable and matches the
 * operator's text against them. LoadCounties must run first: it refills the table with rows whose
 * first two characters equal Station.HostState, storing the rest of that value as the name beside
 * its abbreviation. Lookups resolve text to a row by name before abbreviation, case aside.
 * SameCountyAs resolves its text once, then tests many candidates.
 */
#include "logstore/CountyTable.h"
#include "core/ProcessState.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"

namespace tylog {

void LoadCounties() {
    // Cleared first so an earlier state's rows never mix with these; a throw past Capacity keeps
    // the rows read before it.
    CountyTable = CountyTableData{};
    ValueReader r = ValueReader::FromBytes(ReadAllBytes(FindNoCase(Folders.ProgramFolder, "TYCounty.txt")));
    int count = 0;
    while (!r.AtEnd()) {
        const QString first = r.ReadText();
        const QString abbrev = r.ReadText();
        // The state code is compared exactly: "ty" rows belong to nobody.
        if (first.left(2) != Station.HostState) continue;
        if (count >= CountyTableData::Capacity) throw VbError(VbError::SubscriptOutOfRange, "Subscript out of range");
        // Rows are numbered from 1, so slot 0 stays empty.
        ++count;
        CountyTable.Name[count] = first.mid(2);
        CountyTable.Abbrev[count] = abbrev;
        CountyTable.Count = static_cast<float>(count);
    }
}

void CountyNameFromAbbrev(QString& name, QString& abbrev) {
    // The upper-cased abbreviation goes back to the caller; the table's abbreviations are compared
    // exactly, so a lower-case one never matches here.
    abbrev = abbrev.toUpper();
    name.clear();
    const int count = static_cast<int>(CountyTable.Count);
    for (int i = 1; i <= count; ++i) {
        if (CountyTable.Abbrev[i] == abbrev) {
            name = CountyTable.Name[i];
            return;
        }
    }
}

namespace {

bool sameNoCase(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

int CountyRowOf(QStringView text, const CountyTableData& table) {
    if (text.isEmpty()) return 0;
    const int count = static_cast<int>(table.Count);
    for (int i = 1; i <= count; ++i)
        if (sameNoCase(table.Name[static_cast<size_t>(i)], text)) return i;
    for (int i = 1; i <= count; ++i)
        if (sameNoCase(table.Abbrev[static_cast<size_t>(i)], text)) return i;
    return 0;
}

QString CountyTableName(const QString& text, const CountyTableData& table) {
    const int row = CountyRowOf(text, table);
    return row == 0 ? text : table.Name[static_cast<size_t>(row)];
}

bool SameCounty(const QString& a, const QString& b, const CountyTableData& table) {
    return sameNoCase(CountyTableName(a, table), CountyTableName(b, table));
}

SameCountyAs::SameCountyAs(const QString& text, const CountyTableData& table) : name_(CountyTableName(text, table)) {
    // Text naming no row matches only itself, case aside.
    if (CountyRowOf(name_, table) == 0) return;
    // The abbreviations of the rows under this name, each only when no other row claims it first.
    const int count = static_cast<int>(table.Count);
    for (int i = 1; i <= count; ++i) {
        const QString& abbrev = table.Abbrev[static_cast<size_t>(i)];
        // The round trip drops an abbreviation that resolves elsewhere, such as one equal to
        // another row's name or one an earlier row also holds.
        if (!abbrev.isEmpty() && sameNoCase(table.Name[static_cast<size_t>(i)], name_) &&
            sameNoCase(CountyTableName(abbrev, table), name_))
            abbrevs_.push_back(abbrev);
    }
}

bool SameCountyAs::operator()(QStringView other) const {
    if (sameNoCase(other, name_)) return true;
    for (const QString& abbrev : abbrevs_)
        if (sameNoCase(other, abbrev)) return true;
    return false;
}

QString CountyAbbrevForCW(const QString& name) {
    if (name.isEmpty()) return name;
    const int count = static_cast<int>(CountyTable.Count);
    for (int i = 1; i <= count; ++i) {
        if (CountyTable.Name[i].compare(name, Qt::CaseInsensitive) != 0) continue;
        const QString& abbrev = CountyTable.Abbrev[i];
        // Name "Oneida" with abbreviation "ONE" gives "ONE"; an empty or longer abbreviation gives
        // the name back.
        return !abbrev.isEmpty() && abbrev.size() < name.size() ? abbrev : name;
    }
    return name;
}

} // namespace tylog
