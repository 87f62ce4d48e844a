/*
 * Builds a contest submission file in Cabrillo form from the contact log and the values of the
 * submission sheet, writes it out, and keeps the submitter's details between runs.
 * BuildCabrilloFile reads the score and bonus boxes, then walks records 1..Count. It counts
 * contacts by kind, checks each date and time, and lays out one QSO line per record through
 * qsoLine and QsoLine. It then puts the header lines in front, joins everything with CR LF and
 * converts it to ANSI bytes. Failures come back as CabrilloOutcome values: each VbError thrown by
 * a write or a settings store is caught here and not passed on.
 */
#include "logtools/Cabrillo.h"
#include "core/SharedPrefs.h"
#include "core/UserFolders.h"
#include "logstore/DateText.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace tylog {

namespace {

const QString kRegistryApp = QStringLiteral("Q7BZW_Software");
const QString kRegistrySection = QStringLiteral("Settings");

// Case-insensitive match, used for calls, modes and band names, so a lowercase "ph" still counts
// as phone.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A number as a print statement writes it: a blank where a minus sign would stand, the digits, a blank.
QString printed(const QString& digits) { return (digits.startsWith('-') ? QString() : QStringLiteral(" ")) + digits + ' '; }
QString printed(double v) { return printed(FormatDouble(v)); }
// Singles go through FormatSingle, so the bonus values are printed as the float they were narrowed
// to, not as a widened double.
QString printed(float v) { return printed(FormatSingle(v)); }
// For example, 42 gives " 42 " and -3 gives "-3 ", so positive and negative numbers take the same
// width.
QString printed(qint64 v) { return printed(QString::number(v)); }

// The abbreviation of the county value names (blanks around value ignored): under its name or its
// abbreviation in any case, so one county is sent one way however the log spells it.
std::optional<QString> countyAbbrev(const CountyTableData& counties, const QString& value) {
    // Row 0 is taken as no match; the trimmed value is looked up, so " Ada " and "Ada" find the
    // same row.
    const int row = CountyRowOf(value.trimmed(), counties);
    if (row == 0) return std::nullopt;
    return counties.Abbrev[static_cast<size_t>(row)];
}

// A QSO line, field by field. A field starts at its column, or further right when what stands before
// it reaches that far: a field is never overwritten and a blank always separates two fields.
class QsoLine {
public:
    void at(int column, const QString& text) {
        qsizetype start = column;
        // Once the line holds text, the next field starts at least two past its last character,
        // leaving one blank. For example, after "QSO: 14000" (10 characters), at(12, mode) starts
        // at max(12, 12) = 12.
        if (!line_.isEmpty()) start = std::max(start, line_.size() + 2);
        // leftJustified pads with blanks up to column start-1 and never cuts the text, so an
        // earlier field longer than its room pushes this one right.
        line_ = line_.leftJustified(start - 1, ' ') + text;
    }
    // Right-aligns the text so it ends at the column: endingAt(44, "123") calls at(42, ...), which
    // fills columns 42 to 44.
    void endingAt(int column, const QString& text) { at(column + 1 - static_cast<int>(text.size()), text); }
    const QString& text() const { return line_; }

private:
    QString line_;
};

QString qsoLine(const ContactRecord& r, const QString& date, const QString& time, const QString& ownCall,
                const QString& sent, const CountyTableData& counties) {
    QString received = r.County.trimmed();
    // An empty county falls back to the section or state value, and anything longer than two
    // letters is sent as DX.
    if (received.isEmpty()) {
        received = r.Spc.trimmed();
        if (received.size() > 2) received = QStringLiteral("DX"); // a country name: states have two letters
    }
    // A county the table knows replaces the text worked out above with its abbreviation, trimmed.
    if (const auto a = countyAbbrev(counties, r.County)) received = a->trimmed();

    QsoLine q;
    q.at(1, QStringLiteral("QSO:"));
    q.at(6, CabrilloBandFrequency(r.Band));
    q.at(12, r.Mode);
    q.at(15, date);
    q.at(26, time);
    q.at(31, ownCall.left(9));
    q.endingAt(44, r.SerialSent);
    // The sent value is cut to 9 characters before it is trimmed, so trailing blanks within those
    // 9 go.
    q.at(46, sent.left(9).trimmed());
    q.at(56, r.Call.left(9));
    q.endingAt(69, r.SerialRcvd);
    q.at(71, received);
    return q.text();
}

} // namespace

int CountyBonus(const ContactLogData& log, std::uint8_t roverFlag, const CountyTableData& counties) {
    // Only rover flag 1 earns a county bonus; any other value gives 0 without reading the log.
    if (roverFlag != 1) return 0;
    QStringList seen;
    for (int i = 1; i <= log.Count; ++i) {
        const QString& c = log.Rec[static_cast<size_t>(i)].SentCounty;
        if (!seen.contains(c, Qt::CaseInsensitive)) seen.append(c);
    }
    // Each distinct text is looked up in the table once: a name and an abbreviation are one county.
    QStringList names;
    for (const QString& c : seen) {
        const QString name = CountyTableName(c, counties);
        if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
    }
    // 100 points per distinct county. For example, three records sent from a county's name in two
    // spellings and once from its abbreviation collapse to one name: 100.
    return 100 * static_cast<int>(names.size());
}

int BonusStationPoints(const ContactLogData& log) {
    // 500 points if at least one record worked the bonus station. A second contact with it adds
    // nothing.
    for (int i = 1; i <= log.Count; ++i)
        if (sameText(log.Rec[static_cast<size_t>(i)].Call, QStringLiteral("Q8BNS"))) return 500;
    return 0;
}

QString CabrilloBonusText(const QString& text) {
    double v = 0;
    // Returns the text itself when it parses as a number, otherwise "0".
    return ParseNumber(text, &v) ? text : QStringLiteral("0");
}

QString CabrilloBandFrequency(const QString& band) {
    // Each band maps to a five-character frequency field padded with leading blanks. An unknown
    // band gives an empty string, which QsoLine still places.
    static const struct { const char* band; const char* field; } kBands[] = {
        {"160", " 1800"}, {"80", " 3500"}, {"40", " 7000"}, {"20", "14000"}, {"15", "21000"},
        {"10", "28000"},  {"6", "   50"},  {"2", "  144"},  {"1.25", "  222"}, {"70", "  432"},
    };
    for (const auto& b : kBands)
        if (sameText(band, QLatin1String(b.band))) return QLatin1String(b.field);
    return QString();
}

QString CabrilloDefaultFileName(const QString& ownCall) { return CallToFileStem(ownCall.trimmed()) + ".log"; }

CabrilloFile BuildCabrilloFile(const ContactLogData& log, const CountyTableData& counties,
                               const StationSettings& station, const QString& programVersion,
                               const CabrilloSheet& sheet) {
    CabrilloFile out;
    // Stores the status, the message and the record number (0 when no record is at fault) in out,
    // then returns out. Every early return therefore hands back a file with no Bytes set here.
    auto fail = [&](CabrilloStatus status, const QString& error, int record = 0) {
        out.Outcome = {status, error, record};
        return out;
    };

    // Bonuses: a box that holds no number counts 0; the values are singles, as the boxes were read.
    float bonus[2] = {0, 0};
    const QString* bonusText[2] = {&sheet.CountyBonusText, &sheet.BonusStationText};
    for (int i = 0; i < 2; ++i) {
        double v = 0;
        if (!ParseNumber(*bonusText[i], &v)) v = 0;
        // A value beyond float range would turn infinite when narrowed to a single, so it stops
        // the build as an overflow.
        if (std::fabs(v) > FLT_MAX) return fail(CabrilloStatus::BadScore, QStringLiteral("Overflow"));
        bonus[i] = static_cast<float>(v);
    }
    const float countyBonus = bonus[0];
    const float stationPoints = bonus[1];

    double score = 0;
    QString scoreText = sheet.ClaimedScoreText;
    // remove works on the local copy, so the sheet keeps its text. Commas are dropped first, so
    // "1,234" parses as 1234.
    if (!ParseNumber(scoreText.remove(','), &score)) return fail(CabrilloStatus::BadScore, QStringLiteral("Type mismatch"));
    // The fraction of the typed score is cut before the bonuses are added. For example, "1,234.7"
    // with 300 and 500 gives 1234 + 300 + 500 = 2034.
    const double claimed = std::trunc(score) + static_cast<double>(countyBonus) + static_cast<double>(stationPoints);

    const QString ownCall = station.OwnCall.trimmed();
    const bool inState = sheet.Window == CabrilloWindow::InState;

    qint64 phone = 0, cwDigital = 0, mobile = 0;
    QStringList qso;
    for (int i = 1; i <= log.Count; ++i) {
        const ContactRecord& r = log.Rec[static_cast<size_t>(i)];
        // A call containing "/M" counts as mobile whatever its mode. Only the rest are split into
        // phone and CW or digital.
        if (r.Call.contains(QStringLiteral("/M"), Qt::CaseInsensitive)) ++mobile;
        else if (sameText(r.Mode, QStringLiteral("PH"))) ++phone;
        else ++cwDigital;

        // Dates and times typed after the contest or in the editor may stray from the stored form;
        // one that reads as a date or time is written in the file's form, any other stops the file.
        const QDate d = DateFromText(r.Date);
        if (!d.isValid())
            return fail(CabrilloStatus::BadRecord,
                        QString("Record %1 has no date the file can hold: \"%2\".").arg(i).arg(r.Date), i);
        const QTime t = TimeFromText(r.Time);
        if (!t.isValid())
            return fail(CabrilloStatus::BadRecord,
                        QString("Record %1 has no time the file can hold: \"%2\".").arg(i).arg(r.Time), i);

        // Out of state, every line sends the station's own section. In state, each line sends that
        // record's county, abbreviated when the table knows it.
        QString sent = station.OwnSpc;
        if (inState) {
            sent = r.SentCounty;
            if (const auto a = countyAbbrev(counties, r.SentCounty)) sent = *a;
        }
        // Whatever form the log used, dates go out as yyyy-MM-dd and times as HHmm.
        qso << qsoLine(r, d.toString(QStringLiteral("yyyy-MM-dd")), t.toString(QStringLiteral("HHmm")), ownCall, sent,
                       counties);
    }

    QString power = QStringLiteral(" HIGH");
    // HIGH unless the sheet picks Low or Qrp.
    if (sheet.Power == CabrilloPower::Low) power = QStringLiteral(" LOW");
    if (sheet.Power == CabrilloPower::Qrp) power = QStringLiteral(" QRP");

    QStringList lines;
    lines << QStringLiteral("START-OF-LOG: 2.0");
    lines << "CREATED-BY: Q7BZW's " + station.HostState + " State QSO Party Program " + programVersion;
    lines << "CALLSIGN: " + ownCall;
    lines << "ARRL-SECTION: " + station.OwnArrlSection;
    lines << "CONTEST: State QSO Party - " + station.HostState;
    lines << "CATEGORY: " + sheet.Category.toUpper() + power;
    lines << "CLUB: " + sheet.Submitter.Club;
    lines << "CLAIMED-SCORE: " + printed(claimed);
    lines << "LICENSE CLASS: " + sheet.LicenseClass;
    lines << "TOTAL COUNTIES AND CITIES: " + printed(qint64{sheet.WorkedCountyCount});
    // Only the in-state window reports state and DX totals, and the mobile county count further
    // down.
    if (inState) {
        lines << "TOTAL STATES AND PROVINCES: " + printed(qint64{sheet.MultiplierCount});
        lines << "TOTAL DX: " + printed(qint64{sheet.DXCount});
    }
    lines << "TOTAL PHONE CONTACTS: " + printed(phone);
    lines << "TOTAL CW AND DIGITAL CONTACTS: " + printed(cwDigital);
    lines << "TOTAL TY MOBILE CONTACTS: " + printed(mobile);
    if (inState)
        lines << "NUMBER OF TY CITIES AND COUNTIES FROM WHICH YOU LOGGED CONTACTS AS MOBILE: " +
                     printed(countyBonus / 100.0f);
    lines << "BONUS POINTS FOR Q8BNS CONTACT: " + printed(stationPoints);
    // A box of blanks names no operator either.
    lines << "OPERATORS: " + (sheet.Operators.trimmed().isEmpty() ? ownCall : sheet.Operators);
    lines << "NAME: " + sheet.Submitter.Name;
    lines << "ADDRESS: " + sheet.Submitter.AddressLine1;
    lines << "ADDRESS: " + sheet.Submitter.AddressLine2;
    lines << "ADDRESS: (e-mail) " + sheet.Submitter.EMail;
    lines << "SOAPBOX: " + sheet.Soapbox;
    lines << qso;
    lines << QStringLiteral("END-OF-LOG:");

    // Every line ends in CR LF, the last one included, before the text is converted to ANSI bytes.
    out.Bytes = ToAnsi(lines.join(QLatin1String(CrLf)) + CrLf);
    return out;
}

CabrilloOutcome WriteCabrilloFile(const QString& target, const QByteArray& bytes) {
    // Refuses to write over the working log before any write is tried.
    if (IsWorkingLog(target))
        return {CabrilloStatus::WorkingLog, QStringLiteral("The contest log itself (log.txt) cannot be the submission file."), 0};
    try {
        // Errors from the write are returned as a WriteFailed outcome instead of being thrown to
        // the caller.
        WriteFileAtomic(target, bytes);
    } catch (const VbError& e) {
        return {CabrilloStatus::WriteFailed, e.Description, 0};
    }
    return {};
}

CabrilloOutcome RememberSubmitter(const CabrilloSubmitter& s) {
    try {
        // Stores each trimmed value in the settings and in the shared preferences. A throw stops
        // at that call, and values stored before it stay stored.
        SaveSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserAddressName"), s.Name.trimmed());
        SaveSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserAddressLine1"), s.AddressLine1.trimmed());
        SaveSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserAddressLine2"), s.AddressLine2.trimmed());
        SaveSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserEMail"), s.EMail.trimmed());
        SaveSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserClubName"), s.Club.trimmed());
        SetSharedPref(QStringLiteral("OWN_ADDRESS_NAME"), s.Name.trimmed(), 0);
        SetSharedPref(QStringLiteral("OWN_ADDRESS_LINE1"), s.AddressLine1.trimmed(), 0);
        SetSharedPref(QStringLiteral("OWN_ADDRESS_LINE2"), s.AddressLine2.trimmed(), 0);
        SetSharedPref(QStringLiteral("OWN_EMAIL"), s.EMail.trimmed(), 0);
        // No path: the file could not be read at start-up and is left alone for the run.
        SetSharedPref(QStringLiteral("OWN_CLUB_NAME"), s.Club.trimmed(), SharedPrefs.SharedPrefsPath.isEmpty() ? 0 : 1);
    } catch (const VbError& e) {
        return {CabrilloStatus::StoreFailed, e.Description, 0};
    }
    return {};
}

// Reads the settings only; the shared preferences written by RememberSubmitter are not consulted.
CabrilloSubmitter RecallSubmitter() {
    CabrilloSubmitter s;
    s.Name = GetSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserAddressName"));
    s.AddressLine1 = GetSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserAddressLine1"));
    s.AddressLine2 = GetSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserAddressLine2"));
    s.EMail = GetSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserEMail"));
    s.Club = GetSetting(kRegistryApp, kRegistrySection, QStringLiteral("UserClubName"));
    return s;
}

QString CabrilloWrittenText(const QString& target) {
    // The target path is shown with the platform's own separators.
    return "The file was successfully written to the directory:" + QString(CrLf) + CrLf +
           QDir::toNativeSeparators(target) + "." + CrLf + CrLf +
           "Attach this file to an e-mail addressed for contest submission.  If you wish to print this file, you "
           "can open it with Notepad or Wordpad to print.";
}

QString CabrilloThanksText() {
    return "Thanks for using this program.  I hope that you enjoyed it!  If so, please tell a friend!" + QString(CrLf) +
           CrLf + "73, Orrin" + CrLf + "Q7BZW";
}

} // namespace tylog
