// The in-state window's multiplier lists worked out from the log: the counties worked and still to
// work against the county table, the DX countries and their per-band lists. Names compare without
// regard to case; what a list shows is the first spelling the log holds.
#include "logging/MultiplierRules.h"
#include "logstore/ContactLog.h"
#include "logstore/CountyTable.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace tylog;

namespace {

void Table(std::initializer_list<const char*> names) {
    CountyTable = CountyTableData{};
    int i = 0;
    for (const char* n : names) CountyTable.Name[static_cast<size_t>(++i)] = QString::fromLatin1(n);
    CountyTable.Count = static_cast<float>(i);
}

struct C {
    const char* spc = "";
    const char* county = "";
    const char* band = "20";
};

void Fill(ContactLogData& log, std::initializer_list<C> contacts) {
    for (const C& c : contacts) {
        ContactRecord& r = log.Rec[static_cast<size_t>(++log.Count)];
        r.Spc = c.spc;
        r.County = c.county;
        r.Band = c.band;
    }
}

} // namespace

TEST(MultiplierRules, CountiesAreWorkedOffTheTableAtTheFirstRowOfTheirName) {
    Table({"Alderbrook", "Ambervale", "ALDERBROOK", "Birchmere"});
    ContactLogData log;
    Fill(log, {{"TY", "ambervale"}, {"TY", ""}, {"TY", "Nowhere"}, {"TY", "AMBERVALE"}, {"TY", "aLDERBROOk"},
               {"TY", "Birchmere "}, {"TY", "nowhere"}});
    CountyLists lists = CountiesWorkedAndToGo(log);
    // Each county once, as first spelled, in the order first worked; one the table lacks is listed too.
    EXPECT_EQ(lists.worked, (QStringList{"ambervale", "Nowhere", "aLDERBROOk", "Birchmere "}));
    // A name the table holds twice goes at its first row only; a blank makes another name.
    EXPECT_EQ(lists.toWork, (QStringList{"ALDERBROOK", "Birchmere"}));
    EXPECT_EQ(WorkedAndRemainingCounties(log).worked, (QStringList{"aLDERBROOk", "ambervale", "Birchmere ", "Nowhere"}));

    // A contact added at the end is taken as it comes; the table loaded again is matched anew.
    Fill(log, {{"TY", "birchmere"}});
    Table({"Birchmere", "Ambervale", "Cedarfold"});
    lists = CountiesWorkedAndToGo(log);
    EXPECT_EQ(lists.worked.size(), 5);
    EXPECT_EQ(lists.toWork, (QStringList{"Cedarfold"}));

    // A record changed in place and the log rewritten (a new revision): the lists follow it.
    log.Rec[1].County = "Cedarfold";
    log.Rec[4].County = "Cedarfold";
    log.Revision = NextLogRevision();
    lists = CountiesWorkedAndToGo(log);
    EXPECT_EQ(lists.worked, (QStringList{"Cedarfold", "Nowhere", "aLDERBROOk", "Birchmere ", "birchmere"}));
    EXPECT_EQ(lists.toWork, (QStringList{"Ambervale"}));
}

TEST(MultiplierRules, DXCountriesAreListedOnceAndOncePerBand) {
    ContactLogData log;
    Fill(log, {{"Germany", "", "20"}, {"OH"}, {"germany", "", "40"}, {"Not Found"}, {"canada"}, {"USA"},
               {"Alaska"}, {"hawaii"}, {"Japan", "", "2m"}, {"GERMANY", "", "20"}, {"Japan", "", "10"}, {"TY"},
               {"Fiji", "", "160"}, {"Chile", "", "6"}});
    EXPECT_EQ(WorkedDXCountries(log), (QStringList{"Chile", "Fiji", "Germany", "Japan"}));
    DXWorkedLists lists;
    DXWorkedCounts counts;
    FillDXWorkedLists(log, lists, counts);
    // 1..7: 160, 80, 40, 20, 15, 10, 6; a band without a list ("2m") lists nothing.
    EXPECT_EQ(lists[1], (QStringList{"", "Fiji"}));
    EXPECT_EQ(lists[3], (QStringList{"", "Germany"}));
    EXPECT_EQ(lists[4], (QStringList{"", "Germany"}));
    EXPECT_EQ(lists[6], (QStringList{"", "Japan"}));
    EXPECT_EQ(lists[7], (QStringList{"", "Chile"}));
    EXPECT_EQ(counts[4], 1);
    EXPECT_EQ(counts[2] + counts[5], 0);
    EXPECT_TRUE(IsNewDX("JAPAN", "20", lists, counts));
    EXPECT_FALSE(IsNewDX("GERMANY", "20", lists, counts));
}
