/*
 * Turns a cluster spot's raw columns into a checked Spot and a spot-list row, and gives the band
 * map its band edges, captions and age colours. ParseSpot checks the frequency with
 * ParseSpotFrequency and the call with CleanSpotCall, then keeps the record up to its first CR.
 * SpotListRow cuts that record at fixed column offsets. None of these functions keeps state
 * between calls.
 */
#include "spotting/SpotRules.h"
#include "spotting/CountryLookup.h"

#include <cmath>

namespace tylog {

namespace {
// Blanks only, as the cluster pads its columns with them.
QString trimBlanks(const QString& s) {
    // Only the space character is trimmed; tabs and other whitespace stay in the text.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}
} // namespace

bool ParseSpotFrequency(const QString& khz, double* mhz) {
    bool digits = false, point = false;
    // A sign, an exponent or a second point rejects the text. For example, "14025.5" passes but
    // "-5", "1e4" and "14.0.2" fail.
    for (const QChar c : khz) {
        if (c >= '0' && c <= '9') digits = true;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    // A lone "." sets no digit flag and is rejected here.
    if (!digits) return false;
    bool ok = false;
    // For example, "14025" gives 14.025 MHz.
    const double v = khz.toDouble(&ok) / 1000;
    // The float check rejects values that are finite as a double but overflow a float, and
    // positive values that underflow to 0 as a float. The kept value is still the double.
    const float single = static_cast<float>(v);
    if (!ok || !std::isfinite(single) || !(single > 0)) return false;
    *mhz = v;
    return true;
}

QString CleanSpotCall(const QString& call) {
    QString out;
    out.reserve(call.size());
    for (const QChar c : call)
        if (c.category() != QChar::Other_Control && !c.isSpace() && c != '"') out += c;
    return out;
}

std::optional<Spot> ParseSpot(const QString& call, const QString& khz, const QString& record) {
    Spot spot;
    if (!ParseSpotFrequency(khz, &spot.mhz)) return std::nullopt;
    spot.call = CleanSpotCall(call);
    if (spot.call.isEmpty()) return std::nullopt;
    const qsizetype cr = record.indexOf('\r');
    // A record without a CR is kept whole.
    spot.record = cr >= 0 ? record.left(cr) : record;
    return spot;
}

QStringList SpotListRow(const QString& call, double mhz, const QString& record) {
    // The offsets are: spotter at 0–10, comment at 34–58, prefix at 61–65, time at 67–70
    // (untrimmed) and origin at 72–75. A record too short for a column gives an empty text for it.
    const QString spotter = trimBlanks(record.mid(0, 11));
    const QString comment = trimBlanks(record.mid(34, 25));
    return {call,
            SpotListFrequencyText(mhz),
            LookupDXCountry(call),
            QString(),
            spotter + "  " + comment,
            trimBlanks(record.mid(61, 5)),
            record.mid(67, 4),
            trimBlanks(record.mid(72, 4))};
}

QString SpotListFrequencyText(double mhz) {
    // The 'g' format switches to an exponent for very small or very large values, for example 1e-7
    // gives "1e-07".
    QString s = QString::number(mhz, 'g', 15);
    if (!s.contains('e')) return s;
    // Far outside the radio bands, but still written without an exponent.
    const int decimals = std::max(0, 14 - static_cast<int>(std::floor(std::log10(std::fabs(mhz)))));
    s = QString::number(mhz, 'f', decimals);
    // Zeros are stripped only after a point, so a whole number such as 100000000000000000000 keeps
    // its zeros.
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    return s;
}

void BandMapEdges(const QString& band, double* lower, double* upper) {
    static const struct { const char* band; double lower, upper; } edges[] = {
        {"160", 1.8, 2},  {"80", 3.5, 4},   {"40", 7, 7.3},     {"20", 14, 14.35},   {"15", 21, 21.45},
        {"10", 28, 29.7}, {"6", 50, 54},    {"2", 144, 148},    {"1.25", 219, 225},  {"70", 420, 450}};
    *lower = *upper = 0;
    for (const auto& e : edges) {
        if (band.compare(QLatin1String(e.band), Qt::CaseInsensitive) == 0) {
            *lower = e.lower;
            *upper = e.upper;
            return;
        }
    }
}

QString BandMapCaption(double mhz) {
    const double rounded = std::nearbyint(mhz * 1000) / 1000; // the default rounding: half to even
    QString s = QString::number(rounded, 'f', 3);
    // For example, "0.125" becomes ".125" and "-0.125" becomes "-.125".
    if (s.startsWith("0.")) s.remove(0, 1);
    else if (s.startsWith("-0.")) s.remove(1, 1);
    // A tiny negative value rounds to -0 and prints "-0.000", which becomes "-.000" above and is
    // shown as ".000".
    return s == "-.000" ? QStringLiteral(".000") : s;
}

qint64 SpotAgeSeconds(const QDateTime& from, const QDateTime& to) {
    // Each time is rebuilt as UTC from its date and whole h:m:s, so milliseconds and the zone are
    // dropped. For example, 10:00:00.900 to 10:00:01.100 counts as 1 second.
    const auto wall = [](const QDateTime& t) {
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), Qt::UTC);
    };
    return wall(from).secsTo(wall(to));
}

long SpotAgeColor(qint64 ageSeconds) {
    // 599 gives the new colour, 600 the mid colour, 3599 the old colour and 3600 gives -1. A
    // negative age (to before from) counts as new.
    if (ageSeconds < 600) return SpotNewColor;
    if (ageSeconds < 1800) return SpotMidColor;
    if (ageSeconds < 3600) return SpotOldColor;
    return -1;
}

} // namespace tylog
