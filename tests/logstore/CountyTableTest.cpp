/*
 * Checks the county table loader and its lookups against files written into a scratch program
 * folder, with the host state set to TY. Each test writes or copies TYCounty.txt, calls
 * LoadCounties, then checks the shared CountyTable or a lookup over it. The lookups read only that
 * table, so each test loads it first. Rows are numbered from 1, and slot 0 stays empty.
 */
#include "logstore/CountyTable.h"
#include "core/ProcessState.h"
#include "platform/VbError.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tylog;
using namespace tylog::testing;

namespace {

// Builds n CRLF rows for the host state, row i naming TYCountyi with abbreviation Ci, so n = 2
// gives two rows; the cases use it to reach and then pass the table's limit.
QByteArray HostRows(int n) {
    QByteArray out;
    for (int i = 1; i <= n; ++i) out += QString("\"TYCounty%1\",\"C%1\"\r\n").arg(i).toLatin1();
    return out;
}

class CountyTableTest : public ::testing::Test {
protected:
    // Every load reads from the scratch folder and keeps only rows whose text starts with TY,
    // upper-case, with that prefix taken off the name.
    void SetUp() override {
        Folders.ProgramFolder = dir.path();
        Station.HostState = "TY";
    }
    ScratchFolder dir;
};

} // namespace

TEST_F(CountyTableTest, LoadsTheHostStatesRowsOnly) {
    struct Case {
        const char* name;
        const char* fileName;
        // An empty optional means the shipped TYCounty.txt is copied in; the "missing" case holds
        // an empty array but writes nothing, chosen by its name at the write.
        std::optional<QByteArray> file;
        bool fails;
        int count;
        QString firstName{}, firstAbbrev{};
    };
    const Case cases[] = {
        {"shipped", "TYCounty.txt", std::nullopt, false, 134, "Alderbrook", "ALDE"},
        {"other states only", "TYCounty.txt", CrLfLines({"\"VAFairfax\",\"FAIR\"", "\"MDHoward\",\"HOWA\""}), false, 0},
        {"lower-case state code skipped", "TYCounty.txt", CrLfLines({"\"tyLow\",\"LOW\"", "\"TYHigh\",\"HIGH\""}),
         false, 1, "High", "HIGH"},
        {"state code alone", "TYCounty.txt", CrLfLines({"\"TY\",\"NONE\""}), false, 1, "", "NONE"},
        {"file name in other letters", "tycounty.TXT", CrLfLines({"TYBare Name , BARE"}), false, 1, "Bare Name",
         "BARE"},
        {"1000 host rows among others", "TYCounty.txt", HostRows(1000) + CrLfLines({"\"VAFairfax\",\"FAIR\""}), false,
         1000, "County1", "C1"},
        {"1001 host rows", "TYCounty.txt", HostRows(1001), true, 1000, "County1", "C1"},
        {"record cut short", "TYCounty.txt", HostRows(2) + "\"TYCounty3\"", true, 2, "County1", "C1"},
        {"missing", "TYCounty.txt", QByteArray(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, pointed to in place of SetUp's, so no case sees another
        // case's file.
        ScratchFolder folder;
        Folders.ProgramFolder = folder.path();
        if (!c.file) folder.copyShipped("TYCounty.txt");
        else if (std::string(c.name) != "missing") folder.write(c.fileName, *c.file);

        // A failing load keeps the rows read before the fault: the 1001-row case expects 1000 rows
        // kept, and the cut-short case expects 2.
        if (c.fails) EXPECT_THROW(LoadCounties(), VbError);
        else EXPECT_NO_THROW(LoadCounties());

        // Count and the first row are checked after a failure too, so each load must clear what
        // the previous case left; the missing case expects an empty table.
        EXPECT_EQ(CountyTable.Count, c.count);
        EXPECT_EQ(CountyTable.Name[1], c.firstName);
        EXPECT_EQ(CountyTable.Abbrev[1], c.firstAbbrev);
        EXPECT_EQ(CountyTable.Name[0], "");
        // The guard keeps the index inside the table; below capacity, the slot after the last row
        // must be empty.
        if (c.count < CountyTableData::Capacity) { EXPECT_EQ(CountyTable.Name[c.count + 1], ""); }
    }
}

TEST_F(CountyTableTest, AbbreviationLookupUpperCasesAndTakesTheFirstExactMatch) {
    dir.write("TYCounty.txt", CrLfLines({"\"TYFirst\",\"ABC\"", "\"TYSecond\",\"ABC\"", "\"TYMixed\",\"Mix\"",
                                         "\"TYLarkmoor\",\"LARK\""}));
    LoadCounties();
    struct Case {
        QString typed, name, abbrevAfter;
    };
    const Case cases[] = {{"abc", "First", "ABC"}, {"ABC", "First", "ABC"},         {"mix", "", "MIX"},
                          {"Mix", "", "MIX"},     {"Larkmoor", "", "LARKMOOR"}, {"", "", ""}};
    for (const Case& c : cases) {
        // The name starts stale so the test shows it is overwritten, and set empty when no
        // abbreviation matches.
        QString name = "stale";
        QString abbrev = c.typed;
        // The typed abbreviation is upper-cased in place and then compared exactly with the stored
        // ones. So MIX misses the row stored as Mix, Larkmoor finds nothing because it is a name,
        // and of two ABC rows the first wins.
        CountyNameFromAbbrev(name, abbrev);
        EXPECT_EQ(name, c.name) << c.typed.toStdString();
        EXPECT_EQ(abbrev, c.abbrevAfter) << c.typed.toStdString();
    }
}

// The "^" of a CW message: the shorter of a county's abbreviation and the name as given.
TEST_F(CountyTableTest, CountyAbbrevForCWKeysTheShorterText) {
    dir.write("TYCounty.txt", CrLfLines({"\"TYLarkmoor\",\"LARK\"", "\"TYLarkmoor\",\"LK\"", "\"TYAsh\",\"ASHE\"",
                                         "\"TYElm\",\"ELM\"", "\"TYBare\",\"\"", "\"TYGalloway Downs\",\"GALD\""}));
    LoadCounties();
    struct Case {
        QString name, keyed;
    };
    const Case cases[] = {
        {"Larkmoor", "LARK"},                // the first row of a name counts
        {"LARKMOOR", "LARK"},                // letter case ignored
        {"Larkmoor ", "Larkmoor "},          // nothing trimmed: no row, the name as given
        {"Ash", "Ash"},                      // a longer abbreviation
        {"Elm", "Elm"},                      // one as long as the name
        {"Bare", "Bare"},                    // none at all
        {"galloway downs", "GALD"},
        {"Nowhere", "Nowhere"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CountyAbbrevForCW(c.name), c.keyed) << c.name.toStdString();

    // Resetting the global table shows the lookup falls back to the name as given when there are
    // no rows.
    CountyTable = CountyTableData{};
    EXPECT_EQ(CountyAbbrevForCW("Larkmoor"), "Larkmoor") << "an empty table";
}

// One county under its spellings: a name or an abbreviation in any case names a row, a name before an
// abbreviation; a county is kept under the table's name, and any other text stands for itself.
TEST_F(CountyTableTest, ACountyIsOneUnderItsNameOrAbbreviationInAnyCase) {
    dir.write("TYCounty.txt", CrLfLines({"\"TYCastellan\",\"CAST\"", "\"TYCedar Hollow\",\"CEDH\"",
                                         "\"TYCedar Hollow\",\"CHOL\"", "\"TYChalkridge\",\"CHAL\"",
                                         "\"TYCast\",\"CSTX\"", "\"TYBare\",\"\""}));
    LoadCounties();
    struct Named {
        QString text, name;
    };
    const Named named[] = {
        {"CEDH", "Cedar Hollow"},  {"cedh", "Cedar Hollow"},    {"CHOL", "Cedar Hollow"}, // both rows' abbreviations
        {"CASTellan", "Castellan"}, {"cast", "Cast"},           // a county's name before another's abbreviation
        {"Cedar Hollow ", "Cedar Hollow "},                     // nothing trimmed: no county
        {"Nowhere", "Nowhere"},    {"", ""},
    };
    // Names are tried before abbreviations, case ignored, so cast finds the county named Cast
    // rather than Castellan's CAST.
    for (const Named& n : named) EXPECT_EQ(CountyTableName(n.text), n.name) << n.text.toStdString();

    struct Pair {
        QString a, b;
        bool same;
    };
    const Pair pairs[] = {
        {"CEDH", "Cedar Hollow", true}, {"cedh", "chol", true},     {"CASTellan", "castellan", true},
        {"CAST", "Castellan", false},   {"CSTX", "cast", true},     {"CHAL", "Castellan", false},
        {"Nowhere", "NOWHERE", true},   {"Nowhere", "Nowhere ", false}, {"", "", true},
        {"", "Bare", false},
    };
    // Every pair is checked in both orders, through SameCounty and through the predicate
    // SameCountyAs returns; the empty text does not match Bare's empty abbreviation.
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.a.toStdString() + " / " + p.b.toStdString());
        EXPECT_EQ(SameCounty(p.a, p.b), p.same);
        EXPECT_EQ(SameCounty(p.b, p.a), p.same);
        EXPECT_EQ(SameCountyAs(p.a)(p.b), p.same);
        EXPECT_EQ(SameCountyAs(p.b)(p.a), p.same);
    }
}
