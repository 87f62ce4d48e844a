/*
 * Reads and writes PackSpot.txt's 14 values in one fixed order, and loads them into
 * SpottingSettings at start-up. ReadSpotSettings reads the values in turn and counts each one that
 * converts, stopping at the first VbError. LoadSpotSettings then takes only part of that counted
 * prefix, and takes some values only when all 14 were read. SpotSettingsBytes writes the same
 * order back, placing the truth value between two writer blocks.
 */
#include "spotting/SpotSettings.h"
#include "core/ProcessState.h"
#include "platform/Diagnostics.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"
#include "platform/vb/SerialOptions.h"

namespace tylog {

QString TncSettingsText(const SpotSettings& s) {
    return SerialSettingsText(s.TncBaud, s.TncParity, s.TncDataBits, s.TncStopBits);
}

namespace {

// A value that is not numeric throws TypeMismatch, which ends the reading at that value.
double number(ValueReader& r) {
    double d = 0;
    if (!ParseNumber(r.ReadUntyped(), &d)) throw VbError(VbError::TypeMismatch, "Type mismatch");
    return d;
}

bool truth(ValueReader& r) {
    const QString v = r.ReadUntyped();
    // "#TRUE#" and "#FALSE#" match in any letter case. Otherwise any non-zero number is true, so
    // "2" gives true and "0" gives false.
    if (v.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0) return true;
    if (v.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0) return false;
    double d = 0;
    if (!ParseNumber(v, &d)) throw VbError(VbError::TypeMismatch, "Type mismatch");
    return d != 0;
}

} // namespace

SpotSettingsFile ReadSpotSettings(const QString& path) {
    SpotSettingsFile file;
    SpotSettings& s = file.settings;
    try {
        // If this throws a VbError, opened stays false and read stays 0.
        ValueReader r = ValueReader::FromBytes(ReadAllBytes(path));
        file.opened = true;
        // Each value counts once it is in; the first that fails ends the reading.
        const auto step = [&file](auto read) { read(); ++file.read; };
        step([&] { s.TncBaud = r.ReadText(); });
        step([&] { s.TncParity = r.ReadText(); });
        step([&] { s.TncDataBits = r.ReadText(); });
        step([&] { s.TncStopBits = r.ReadText(); });
        step([&] { s.TncCommPort = r.ReadByte(); });
        step([&] { s.TncPowerLine = r.ReadText(); });
        step([&] { s.Transport = r.ReadText(); });
        step([&] {
            const double v = number(r);
            // Only 0, 1 or 2 is accepted; 3 or 0.5 throws error 380 and ends the reading.
            if (v != 0 && v != 1 && v != 2) throw VbError(380, "Invalid property value");
            s.ConvertToHex = static_cast<int>(v);
        });
        step([&] { s.TncHandshake = r.ReadByte(); });
        // Any non-zero number is stored as 1.
        step([&] { s.ListDXOnly = number(r) != 0 ? 1 : 0; });
        step([&] { s.OptList = truth(r); });
        step([&] { s.TncHex = r.ReadText(); });
        step([&] { s.TelnetPort = r.ReadText(); });
        step([&] { s.TelnetHost = r.ReadText(); });
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << file.read << e.Description;
    }
    return file;
}

QByteArray SpotSettingsBytes(const SpotSettings& s) {
    ValueWriter head;
    head.Text(s.TncBaud).EndLine();
    head.Text(s.TncParity).EndLine();
    head.Text(s.TncDataBits).EndLine();
    head.Text(s.TncStopBits).EndLine();
    head.Integer(s.TncCommPort).EndLine();
    head.Text(s.TncPowerLine).EndLine();
    head.Text(s.Transport.Text()).EndLine();
    head.Integer(s.ConvertToHex).EndLine();
    head.Integer(s.TncHandshake).EndLine();
    head.Integer(s.ListDXOnly).EndLine();
    ValueWriter tail;
    tail.Text(s.TncHex).EndLine();
    tail.Text(s.TelnetPort).EndLine();
    tail.Text(s.TelnetHost).EndLine();
    // The eleventh value, OptList, sits between the ten head values and the three tail values.
    return head.Bytes() + (s.OptList ? "#TRUE#" : "#FALSE#") + CrLf + tail.Bytes();
}

void WriteSpotSettings(const QString& path, const SpotSettings& s) { WriteFileAtomic(path, SpotSettingsBytes(s)); }

QString SpotSettingsPath() { return FindNoCase(Folders.ProgramFolder, QStringLiteral("PackSpot.txt")); }

void LoadSpotSettings() {
    const SpotSettingsFile file = ReadSpotSettings(SpotSettingsPath());
    // What this run knows comes from the file and the operator: the values start empty.
    SpotSettings v;
    const SpotSettings& r = file.settings;
    const int n = file.read;
    if (n >= 1) v.TncBaud = r.TncBaud;
    if (n >= 2) v.TncParity = r.TncParity;
    if (n >= 3) v.TncDataBits = r.TncDataBits;
    if (n >= 4) v.TncStopBits = r.TncStopBits;
    if (n >= 5) v.TncCommPort = r.TncCommPort;
    if (n >= 6) v.TncPowerLine = r.TncPowerLine;
    // The eighth and tenth values are skipped, so ListDXOnly stays 0 even when the file is whole.
    // For example, with read at 12, values 1–7 and 9 are taken and OptList is dropped.
    if (n >= 7) v.Transport = r.Transport;
    if (n >= 9) v.TncHandshake = r.TncHandshake;
    if (file.whole()) {
        v.ConvertToHex = r.ConvertToHex;
        v.OptList = r.OptList;
        v.TncHex = r.TncHex;
        v.TelnetPort = r.TelnetPort;
        v.TelnetHost = r.TelnetHost;
        v.ReadWhole = true;
    }
    // SpottingSettings is replaced once, after the new value is built.
    SpottingSettings = v;
}

} // namespace tylog
