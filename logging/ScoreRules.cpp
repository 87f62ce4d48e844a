#include "logging/ScoreRules.h"
#include "logstore/ContactLog.h"
#include "logstore/LogKeys.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tylog {

namespace {
// Whether text is the two letters a, b (capitals) in either case; no letter outside ASCII folds to
// these.
bool isLetters(const QString& text, char16_t a, char16_t b) {
    if (text.size() != 2) return false;
    const char16_t x = text[0].unicode(), y = text[1].unicode();
    return (x == a || x == a + 32) && (y == b || y == b + 32);
}

// Adds n contacts of one kind of mode, mobiles or not.
void countPoints(ScoreCounts& c, ModeKind mode, bool mobile, int n = 1) {
    if (mode == ModeKind::Phone) {
        c.QsoPoints += std::int64_t{mobile ? 3 : 1} * n;
        c.PhoneContactCount += n;
        return;
    }
    c.QsoPoints += std::int64_t{mobile ? 3 : 2} * n;
    if (mode == ModeKind::CW) c.CWContactCount += n;
    else c.DigitalContactCount += n;
}
} // namespace

ModeKind ModeKindOf(const QString& mode) {
    if (isLetters(mode, u'P', u'H')) return ModeKind::Phone;
    if (isLetters(mode, u'C', u'W')) return ModeKind::CW;
    return ModeKind::Digital;
}

bool IsHostStateEntry(const QString& spc) { return isLetters(spc, u'T', u'Y'); }

bool MobileQualifies(const QString& spc, bool mobileOnlyHostState) { return !mobileOnlyHostState || IsHostStateEntry(spc); }

void AddContactPoints(ScoreCounts& c, const QString& mode, const QString& call, bool mobileQualifies) {
    countPoints(c, ModeKindOf(mode), mobileQualifies && CallHoldsMobile(call));
}

void AddLogPoints(ScoreCounts& c, const ContactLogData& log, bool mobileOnlyHostState) {
    // Decided once for each distinct mode and St / Prv / Country; then each record is counted by its
    // kind of mode and whether it is a mobile that scores as one, without a branch on either.
    const LogKeys& keys = KeysOf(log);
    std::vector<std::uint8_t> modes(1, static_cast<std::uint8_t>(ModeKind::Digital)); // 0: no mode
    for (const QString& mode : keys.Texts(KeyField::Mode)) modes.push_back(static_cast<std::uint8_t>(ModeKindOf(mode)));
    std::vector<std::uint8_t> mobileScores(1, !mobileOnlyHostState); // 0: no St / Prv / Country
    for (const QString& spc : keys.Texts(KeyField::Spc)) mobileScores.push_back(MobileQualifies(spc, mobileOnlyHostState));
    std::array<int, 6> tally{}; // by kind of mode and mobile
    for (int i = 1; i <= log.Count; ++i) {
        const ContactKeys& k = keys.Of(i);
        const auto mode = modes[static_cast<size_t>(k.Of(KeyField::Mode) + 1)];
        const auto mobile = k.mobileCall & mobileScores[static_cast<size_t>(k.Of(KeyField::Spc) + 1)];
        ++tally[static_cast<size_t>(mode * 2 + mobile)];
    }
    for (int kind = 0; kind < 3; ++kind)
        for (int mobile = 0; mobile < 2; ++mobile)
            countPoints(c, static_cast<ModeKind>(kind), mobile != 0, tally[static_cast<size_t>(kind * 2 + mobile)]);
}

QString FormatGrouped(double value) {
    const double r = std::nearbyint(value);
    QString digits = QString::number(std::fabs(r), 'f', 0);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, ',');
    return (r < 0 ? "-" : "") + digits;
}

QString OperatingTimeText(double s) {
    auto two = [](long long v) {
        const long long last = v % 100;
        return QString("%1").arg(last, 2, 10, QChar('0'));
    };
    const long long hours = static_cast<long long>(std::floor(s / 3600));
    const long long minutes = static_cast<long long>(std::floor(s / 60 - hours * 60));
    const long long seconds = static_cast<long long>(s - 60 * std::floor(s / 60));
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

bool CountRates(const ContactLogData& log, const QDateTime& nowUtc, Rates* out) {
    Rates r;
    // Whole seconds, as the records hold them; each record's moment is read once and kept with it.
    const std::int64_t now = QDateTime(nowUtc.date(), nowUtc.time(), Qt::UTC).toSecsSinceEpoch();
    for (int i = log.Count; i >= 1; --i) {
        std::int64_t when = 0;
        if (!ContactMoment(log.Rec[static_cast<size_t>(i)], &when)) return false;
        const std::int64_t age = now - when;
        if (age < 1200) ++r.last20;
        if (age >= 3600) break;
        ++r.last60;
    }
    *out = r;
    return true;
}

QString RecentDateTime(const QString& date, const QString& time) {
    // The store's own forms are cut apart; anything else goes through the date parser.
    QString d;
    if (date.size() == 10 && date[4] == '/' && date[7] == '/') {
        d = date.mid(5, 5);
    } else {
        const QDate parsed = QDate::fromString(date, "yyyy/M/d");
        d = parsed.isValid() ? parsed.toString("MM/dd") : date;
    }
    QString t;
    if (time.size() >= 5 && time[2] == ':') {
        t = time.left(5);
    } else {
        QTime parsed = QTime::fromString(time, "h:mm:ss");
        if (!parsed.isValid()) parsed = QTime::fromString(time, "h:mm");
        t = parsed.isValid() ? parsed.toString("hh:mm") : time;
    }
    return d + ' ' + t;
}

QStringList RecentContactRow(const ContactLogData& log, int record) {
    const ContactRecord& r = log.Rec[static_cast<size_t>(record)];
    return {QString::number(record), r.Call, r.SerialRcvd, r.County, r.SerialSent, RecentDateTime(r.Date, r.Time),
            r.Mode, r.Band};
}

} // namespace tylog
