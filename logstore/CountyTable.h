#pragma once
#include <QString>
#include <QStringView>
#include <vector>

namespace tylog {

// The host state's counties and independent cities: rows 1..Count, slot 0 empty, at most 1000.
struct CountyTableData {
    static constexpr int Capacity = 1000;
    CountyTableData() : Name(Capacity + 1), Abbrev(Capacity + 1) {}
    std::vector<QString> Name;
    std::vector<QString> Abbrev;
    float Count = 0;
};

inline CountyTableData CountyTable;

// Rebuilds CountyTable from TYCounty.txt; throws VbError (rows read so far stay).
void LoadCounties();
// Upper-cases abbrev and sets name to the first row's name with that abbreviation, else "".
void CountyNameFromAbbrev(QString& name, QString& abbrev);
// What the CW sender keys for a county ("^"): the abbreviation of the first row whose name equals
// `name` (letter case ignored, nothing trimmed) when it is not empty and shorter than the name, else
// the name itself.
QString CountyAbbrevForCW(const QString& name);

// One county under its spellings. A text names the county of the first row whose name equals it, else
// of the first row whose abbreviation does (letter case ignored, nothing trimmed, an empty text none);
// a county is kept under the table's name, and two texts stand for one county when their table names
// are equal without regard to case. A text that names no county stands for itself, any case.

// The row a text names; 0 for none.
int CountyRowOf(QStringView text, const CountyTableData& table = CountyTable);
// The table's name of the county a text names; any other text as it is.
QString CountyTableName(const QString& text, const CountyTableData& table = CountyTable);
// Whether two texts stand for one county.
bool SameCounty(const QString& a, const QString& b, const CountyTableData& table = CountyTable);

// SameCounty with one text, for comparing it with many: the table is read once, when it is made, and
// each comparison is then a few text comparisons.
class SameCountyAs {
public:
    explicit SameCountyAs(const QString& text, const CountyTableData& table = CountyTable);
    bool operator()(QStringView other) const;

private:
    QString name_;                 // the table's name of the text, or the text
    std::vector<QString> abbrevs_; // the abbreviations that name that county
};

} // namespace tylog
