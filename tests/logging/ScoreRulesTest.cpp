/*
 * Tests the scoring helpers: points for each contact by mode and mobile call, a whole-log tally
 * checked against adding contacts one by one, number and time formatting, contact rates, and the
 * text of a recent-contacts row. Each test builds its cases or a ContactLogData by hand and
 * compares the helpers' results with fixed values.
 */
#include "logging/ScoreRules.h"
#include "logstore/ContactLog.h"

#include <gtest/gtest.h>

using namespace tylog;

TEST(ScoreRules, PointsByModeAndMobile) {
    // From the table, PH scores 1 and CW 2. DG, AM and an empty mode all count as digital and
    // score 2. Mode and call are matched in any letter case. A /M or /MM call scores 3 only when
    // mobileOk is set; otherwise it keeps its mode's points.
    struct Case { const char* mode; const char* call; bool mobileOk; float points; int ph, cw, dg; };
    const Case cases[] = {
        {"PH", "K1ABC", true, 1, 1, 0, 0},   {"ph", "K1ABC", true, 1, 1, 0, 0},
        {"CW", "K1ABC", true, 2, 0, 1, 0},   {"cw", "K1ABC", true, 2, 0, 1, 0},
        {"DG", "K1ABC", true, 2, 0, 0, 1},   {"AM", "K1ABC", true, 2, 0, 0, 1},
        {"", "K1ABC", true, 2, 0, 0, 1},     {"PH", "K1ABC/M", true, 3, 1, 0, 0},
        {"CW", "k1abc/m", true, 3, 0, 1, 0}, {"DG", "K1ABC/MM", true, 3, 0, 0, 1},
        {"PH", "K1ABC/M", false, 1, 1, 0, 0}, {"CW", "K1ABC/M", false, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // A fresh ScoreCounts for each case, so each expected count reflects this one contact
        // alone.
        ScoreCounts s;
        AddContactPoints(s, c.mode, c.call, c.mobileOk);
        EXPECT_EQ(s.QsoPoints, c.points) << c.mode << " " << c.call;
        EXPECT_EQ(s.PhoneContactCount, c.ph);
        EXPECT_EQ(s.CWContactCount, c.cw);
        EXPECT_EQ(s.DigitalContactCount, c.dg);
    }
}

TEST(ScoreRules, ALogScoresAsItsContactsOneByOne) {
    // The reload's count decides once for each distinct mode and St / Prv / Country: it must come to
    // what adding each record as it is logged comes to, in both windows.
    const char* const modes[] = {"PH", "ph", "Ph", "CW", "cW", "DG", "", "P", "PHX"};
    // Odd forms such as M/K1ABC, a trailing slash and a bare /M check that the whole-log tally
    // judges the mobile mark the same way the per-contact rule does.
    const char* const calls[] = {"K1ABC", "K1ABC/M", "k1abc/m", "K1ABC/MM", "M/K1ABC", "K1ABC/", "/M"};
    const char* const entries[] = {"TY", "ty", "tY", "OH", "", "TYX", "Germany"};
    ContactLogData log;
    for (const char* mode : modes)
        for (const char* call : calls)
            for (const char* spc : entries) {
                // Slot 0 is left unused: Count is raised before indexing, so records run from 1 to
                // Count, 9 × 7 × 7 = 441 in all.
                ContactRecord& r = log.Rec[static_cast<size_t>(++log.Count)];
                r.Mode = mode;
                r.Call = call;
                r.Spc = spc;
            }
    for (bool onlyHostState : {false, true}) {
        ScoreCounts oneByOne, whole;
        for (int i = 1; i <= log.Count; ++i) {
            const ContactRecord& r = log.Rec[static_cast<size_t>(i)];
            // This mobileOk mirrors AddLogPoints's onlyHostState. When onlyHostState is false, any
            // mobile call may score 3; when it is true, only one whose Spc passes
            // IsHostStateEntry.
            AddContactPoints(oneByOne, r.Mode, r.Call, !onlyHostState || IsHostStateEntry(r.Spc));
        }
        AddLogPoints(whole, log, onlyHostState);
        EXPECT_EQ(whole.QsoPoints, oneByOne.QsoPoints) << onlyHostState;
        EXPECT_EQ(whole.PhoneContactCount, oneByOne.PhoneContactCount);
        EXPECT_EQ(whole.CWContactCount, oneByOne.CWContactCount);
        EXPECT_EQ(whole.DigitalContactCount, oneByOne.DigitalContactCount);
    }
    // The host-state match ignores letter case but needs the whole text, so "tY" passes and "TYX"
    // does not.
    EXPECT_TRUE(IsHostStateEntry("tY"));
    EXPECT_FALSE(IsHostStateEntry("TYX"));
}

TEST(ScoreRules, Formats) {
    EXPECT_EQ(FormatGrouped(0), "0");
    EXPECT_EQ(FormatGrouped(1234), "1,234");
    EXPECT_EQ(FormatGrouped(24000), "24,000");
    // A value far beyond 32-bit range is still grouped by threes.
    EXPECT_EQ(FormatGrouped(1234567890123.0), "1,234,567,890,123");
    EXPECT_EQ(OperatingTimeText(0), "00:00:00");
    EXPECT_EQ(OperatingTimeText(5400), "01:30:00");
    // Hours wrap at 100: 360300 seconds is 100 h 5 min, shown as 00:05:00.
    EXPECT_EQ(OperatingTimeText(100 * 3600 + 300), "00:05:00");
    EXPECT_EQ(OperatingTimeText(3725), "01:02:05");
}

TEST(ScoreRules, RatesCountBackToTheFirstHourOldContact) {
    ContactLogData log;
    const QDateTime now(QDate(2013, 9, 15), QTime(15, 0, 0), Qt::UTC);
    // Ages in seconds, oldest first; the 3600 one stops the scan, so the 10 before it is never seen.
    const int ages[] = {10, 3600, 3000, 1200, 1199, 600, -60};
    for (int age : ages) {
        ContactRecord& r = log.Rec[static_cast<size_t>(++log.Count)];
        const QDateTime t = now.addSecs(-age);
        r.Date = t.toString("yyyy/MM/dd");
        r.Time = t.toString("hh:mm:ss");
    }
    Rates r;
    ASSERT_TRUE(CountRates(log, now, &r));
    // Ages 3000, 1200, 1199, 600 and -60 fall within the hour, giving 5. Within 20 minutes only
    // 1199, 600 and -60 count, so 1200 seconds is already outside.
    EXPECT_EQ(r.last60, 5);
    EXPECT_EQ(r.last20, 3);

    // A newest record whose date cannot be read makes CountRates fail as a whole.
    log.Rec[static_cast<size_t>(log.Count)].Date = "not a date";
    EXPECT_FALSE(CountRates(log, now, &r));
}

TEST(ScoreRules, RecentDateTimeShowsMonthDayHourMinute) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2013/09/15", "14:01:02", "09/15 14:01"},
        {"2013/09/15", "14:01", "09/15 14:01"},   // entered after the contest
        {"2013/9/5", "9:05", "09/05 09:05"},      // typed into the file by hand
        {"garbage", "later", "garbage later"},
    };
    // Text that is not a date or time is shown as given, joined by one space.
    for (auto [date, time, shown] : cases) EXPECT_EQ(RecentDateTime(date, time), shown) << date << " " << time;
}

TEST(ScoreRules, RecentContactRowShowsARecordAsTheListDoes) {
    ContactLogData log;
    ContactRecord& r = log.Rec[static_cast<size_t>(++log.Count)];
    r.Call = "K1ABC";
    r.SerialRcvd = "12";
    r.County = "Larkmoor";
    r.SerialSent = "007";
    r.Date = "2013/09/15";
    r.Time = "14:01:02";
    r.Mode = "CW";
    r.Band = "40";
    // The row reads record number, call, serial received, county, serial sent, the short
    // date-time, mode and band.
    EXPECT_EQ(RecentContactRow(log, 1),
              QStringList({"1", "K1ABC", "12", "Larkmoor", "007", "09/15 14:01", "CW", "40"}));
}
