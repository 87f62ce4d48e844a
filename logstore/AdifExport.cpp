/*
 * Writes the contact log as an ADIF file. ExportADIF asks for a power and a comment, reads the
 * country-to-DXCC table, and asks for a file name. It then joins AdifHeader with one AdifRecord
 * for each of records 1..Count and writes the bytes in one step. Any VbError on the way ends in a
 * beep and a message box, and no success message follows.
 */
#include "logstore/AdifExport.h"
#include "core/ProcessState.h"
#include "logstore/DateText.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"

#include <QDir>

namespace tylog {

namespace {

// The country file may hold at most this many rows; reading one more throws a subscript error, so
// the export stops before asking for a file name.
constexpr int kCountryCapacity = 1000;

// Only trailing spaces go, so "100  " gives "100"; tabs and leading spaces stay.
QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

// "<Name:length>value", the length counted in characters.
QString field(const char* name, const QString& value) {
    // For example, field("Call", "W1AW") gives "<Call:4>W1AW". The length is taken before ToAnsi
    // converts the text.
    return '<' + QLatin1String(name) + ':' + QString::number(value.size()) + '>' + value;
}

// Text of the header: a "<" would start a data specifier there (a "<EOH>" ends the header early and
// what follows reads as records), and a line break would add a line.
QString headerText(const QString& text) {
    QString t = text;
    t.remove(QChar('<'));
    t.remove(QChar('\r'));
    t.remove(QChar('\n'));
    return t;
}

// "70" becomes "70cm" and any other band gets an "M", so "20" gives "20M".
QString bandName(const QString& band) { return band == QLatin1String("70") ? QStringLiteral("70cm") : band + "M"; }

// hh:mm:ss and hh:mm as four digits hhmm; an empty time gives 0000.
QString timeOn(const QString& time) {
    // For example, "14:05:33" keeps "14" and the two digits after the colon, giving "1405". "9:05"
    // gives "905", which is padded to "0905".
    QString t = time.trimmed();
    const qsizetype colon = t.indexOf(':');
    if (colon >= 0) t = t.left(colon) + t.mid(colon + 1, 2);
    t = t.left(4);
    while (t.size() < 4) t.prepend('0');
    return t;
}

} // namespace

// The table is looked for in the shared folder, then the data folder, then the program folder. The
// first of them that holds it wins.
QString AdifCountryFilePath() {
    const QString name = QStringLiteral("ADIFCnt.txt");
    if (!Folders.SharedFolder.isEmpty() && ExistsNoCase(Folders.SharedFolder, name))
        return FindNoCase(Folders.SharedFolder, name);
    if (!Folders.DataFolder.isEmpty() && ExistsNoCase(Folders.DataFolder, name))
        return FindNoCase(Folders.DataFolder, name);
    return FindNoCase(Folders.ProgramFolder, name);
}

// The file is read as name and number pairs until its end, and they keep the file's order, so the
// first row with a name wins a lookup in AdifRecord.
std::vector<AdifCountry> ReadAdifCountries(const QString& path) {
    ValueReader r = ValueReader::FromBytes(ReadAllBytes(path));
    std::vector<AdifCountry> rows;
    while (!r.AtEnd()) {
        if (static_cast<int>(rows.size()) >= kCountryCapacity)
            throw VbError(VbError::SubscriptOutOfRange, "Subscript out of range");
        AdifCountry c;
        c.Name = r.ReadText();
        c.Dxcc = r.ReadInteger();
        rows.push_back(c);
    }
    return rows;
}

// The host state and program version pass through headerText, so neither can close the header
// early.
QByteArray AdifHeader(const QString& hostState, const QString& programVersion, const QDateTime& localNow) {
    QString h;
    h += "Exported from Q7BZW's " + headerText(hostState) + " State QSO Party Logging Program " +
         headerText(programVersion) + CrLf;
    h += QString("Written by Orrin Brenner") + CrLf;
    h += QString("www.q7bzw-software.example    q7bzw@q7bzw-software.example") + CrLf;
    h += "Log exported on: " + localNow.toString("yyyy/MM/dd hh:mm:ss") + CrLf;
    h += CrLf;
    h += QString("<EOH>") + CrLf;
    h += CrLf;
    return ToAnsi(h);
}

QByteArray AdifRecord(const ContactRecord& r, const std::vector<AdifCountry>& countries, const QString& power,
                      const QString& comment, const QString& hostState) {
    // A date that does not read gives no Qso_Date field at all.
    const QDate date = DateFromText(r.Date);
    const QString qsoDate = date.isValid() ? date.toString("yyyyMMdd") : QString();
    const QString on = timeOn(r.Time);

    QString country, continent, state;
    // A St / Prv / Country of up to three characters is a state or province. A call starting with
    // A, K, N or W is the USA, with HI and AK mapped to their own countries. Any other call is
    // Canada, with no continent. For example, "ON" with "VE3XX" gives Canada and state "ON".
    if (r.Spc.size() < 4) {
        const QChar first = r.Call.isEmpty() ? QChar() : r.Call[0];
        if (first == 'A' || first == 'K' || first == 'N' || first == 'W') {
            country = "USA";
            continent = "NA";
            state = r.Spc;
            if (state == QLatin1String("HI")) country = "Hawaii";
            if (state == QLatin1String("AK")) country = "Alaska";
        } else {
            country = "Canada";
        }
    }
    // Four or more characters are the country name itself.
    if (r.Spc.size() > 3) country = r.Spc;
    // An empty or one-letter entry is taken as the host state.
    if (r.Spc.size() < 2) state = hostState;
    if (state.size() > 2) state = state.left(2);
    // Any county makes the contact a USA one in NA, whatever was chosen above.
    if (!r.County.isEmpty()) {
        country = "USA";
        continent = "NA";
    }

    // dxcc stays 0 when no name matches, and then no DXCC field is written.
    int dxcc = 0;
    const QString wanted = country.trimmed();
    for (const AdifCountry& c : countries) {
        if (c.Name == wanted) {
            dxcc = c.Dxcc;
            break;
        }
    }
    // "PH" is written as "SSB"; every other mode is written in capitals.
    const QString mode = (r.Mode == QLatin1String("PH") ? QStringLiteral("SSB") : r.Mode).toUpper();

    QString out;
    if (!r.Call.isEmpty()) out += field("Call", r.Call) + ' ';
    if (!qsoDate.isEmpty()) out += "<Qso_Date:8:d>" + qsoDate + ' ';
    if (!r.Band.isEmpty()) out += field("Band", bandName(r.Band)) + ' ';
    if (!r.Frequency.isEmpty()) out += field("Freq", r.Frequency.trimmed()) + ' ';
    // Mode and Comment end their lines with a line break; every other field is followed by a
    // space.
    if (!mode.isEmpty()) out += field("Mode", mode) + CrLf;
    if (!power.isEmpty()) out += field("Tx_Pwr", rtrim(power)) + ' ';
    if (on.compare(QLatin1String("0000")) >= 0) out += field("Time_On", on) + ' ';
    if (dxcc > 0) out += field("DXCC", QString::number(dxcc)) + ' ';
    if (!state.isEmpty()) out += field("State", state) + ' ';
    // The county is written with its state in front, as "state,county".
    if (!r.County.isEmpty()) out += field("Cnty", state + ',' + r.County) + ' ';
    if (!continent.isEmpty()) out += field("Cont", continent) + ' ';
    if (!r.RstRcvd.isEmpty()) out += field("RST_Rcvd", rtrim(r.RstRcvd)) + ' ';
    if (!r.RstSent.isEmpty()) out += field("RST_Sent", rtrim(r.RstSent)) + ' ';
    if (!comment.isEmpty()) out += field("Comment", comment) + CrLf;
    out += QString("<eor>") + CrLf;
    out += CrLf;
    return ToAnsi(out);
}

void ExportADIF() {
    const QString power = InputBox(
        "Please enter the power value that you would like to record.  This is an optional value that will be included "
        "in each QSO record and displayed in Hearthbook's power output column.",
        "Please enter your transmitter output power.", "100");
    const QString comment = InputBox(
        "Please enter a comment that you would like to appear on each QSO record.  This is an optional description "
        "that will be displayed in Hearthbook's Comments column.",
        "Please enter a comment.", Station.HostState + " State QSO Party Contest");
    QString path;
    try {
        const std::vector<AdifCountry> countries = ReadAdifCountries(AdifCountryFilePath());

        FileDialogOptions o;
        o.InitDir = Folders.DataFolder;
        o.FileName = JoinPath(Folders.DataFolder, Station.HostState + ".adi");
        o.Filter = "ADIF Files (*.adi) | *.adi";
        path = platform().dialogs->ShowSave(o);
        // When the dialog is cancelled, the export returns without writing anything.
        if (path.isEmpty()) return; // Cancel: nothing is written
        // The working log is refused by name before anything is built, so it cannot be
        // overwritten.
        if (IsWorkingLog(path))
            throw VbError(VbError::BadFileName, "The contest log itself (log.txt) cannot be the ADIF file.");

        QByteArray bytes = AdifHeader(Station.HostState, Run.ProgramVersion, platform().clock->Now());
        for (int i = 1; i <= ContactLog.Count; ++i)
            bytes += AdifRecord(ContactLog.Rec[static_cast<size_t>(i)], countries, power, comment, Station.HostState);
        // Written whole or not at all: the success message follows only a file that is complete on disk.
        WriteFileAtomic(path, bytes);
    } catch (const VbError& e) {
        // Errors from the country table, the path check or the write all end here.
        Beep();
        MsgBox(e.Description, vbOKOnly, "Unable to write file.");
        return;
    }
    // This message is reached only when the write did not throw.
    MsgBox("The file was successfully written to the directory:" + QString(CrLf) + CrLf + QDir::toNativeSeparators(path) + ".",
           vbOKOnly, "File Written Successfully.");
}

} // namespace tylog
