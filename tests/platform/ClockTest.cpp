// The machine's clock: the local time it reads is the zone's wall time at the zone's offset, in zones
// behind UTC, ahead of it and by a part of an hour.
#include "platform/Clock.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace tylog;

namespace {

// Sets the process's zone for as long as it lives, then puts the one before back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope() {
        if (had_) qputenv("TZ", before_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray before_;
};

TEST(SystemClock, NowIsTheZonesWallTimeAtItsOffset) {
    SystemClock clock;
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3", "IST-5:30"}) {
        const ZoneScope scope(zone);
        const QDateTime utcBefore = QDateTime::currentDateTimeUtc();
        const QDateTime local = clock.Now();
        const QDateTime utcAfter = QDateTime::currentDateTimeUtc();
        ASSERT_TRUE(local.isValid()) << zone;
        // The same moment as UTC's reading...
        EXPECT_LE(utcBefore.msecsTo(local), 1) << zone;
        EXPECT_LE(local.msecsTo(utcAfter), 1) << zone;
        // ...and the wall time the C library gives for the zone.
        const time_t seconds = local.toSecsSinceEpoch();
        tm wall{};
        ASSERT_TRUE(localtime_r(&seconds, &wall));
        EXPECT_EQ(local.date(), QDate(wall.tm_year + 1900, wall.tm_mon + 1, wall.tm_mday)) << zone;
        EXPECT_EQ(local.time().hour(), wall.tm_hour) << zone;
        EXPECT_EQ(local.time().minute(), wall.tm_min) << zone;
        EXPECT_EQ(local.offsetFromUtc(), wall.tm_gmtoff) << zone;
    }
}

} // namespace
