/*
 * Reads and writes RigCntrl.txt as fourteen values in one fixed order, with ReadRigSettings laying
 * the file over a starting set and stopping at the first value that fails, and WriteRigSettings
 * writing the same order back. LoadRigSettings copies a found file into the process-wide
 * RigSettings and keeps its radio type aside. TakeRigTypeOfFile later moves that type into
 * Station.RigType, so it has something to take only after LoadRigSettings found a file holding
 * one. SaveRigSettings writes RigSettings together with Station.RigType.
 */
#include "rig/RigSettingsFile.h"
#include "core/ProcessState.h"
#include "platform/Diagnostics.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"

namespace tylog {

namespace {
const char* const kFileName = "RigCntrl.txt";

// A text held in a fixed number of characters: padded with blanks or cut.
QString fixedText(const QString& value, int length) { return value.leftJustified(length, ' ', true); }

// A check box's value: 0, 1 or 2 (grey); any other is refused as the box refuses it.
bool checkValue(ValueReader& r) {
    const double v = r.ReadDouble();
    if (v != 0 && v != 1 && v != 2) throw VbError(380, "Invalid property value");
    // Only 1 gives true, so both 0 and the grey 2 leave the box off.
    return v == 1;
}
} // namespace

RigSettingsFile ReadRigSettings(const QString& path, const RigSettingsData& start) {
    RigSettingsFile file;
    file.settings = start;
    RigSettingsData& s = file.settings;
    try {
        // If either call throws, `opened` stays false and every value keeps `start`.
        ValueReader r = ValueReader::FromBytes(ReadAllBytes(path));
        file.opened = true;
        s.RigBaud = fixedText(r.ReadText(), 5);
        s.RigParity = fixedText(r.ReadText(), 1);
        s.RigDataBits = fixedText(r.ReadText(), 1);
        s.RigStopBits = fixedText(r.ReadText(), 1);
        s.RigModeQuery = r.ReadText();
        s.RigFrequencyQuery = r.ReadText();
        s.RigCommSettings = r.ReadText();
        s.RigPort = r.ReadByte();
        s.RigPowerLine = fixedText(r.ReadText(), 1);
        s.RigPollRate = fixedText(r.ReadText(), 1);
        file.rigType = r.ReadText();
        file.rigTypeRead = true;
        // The last three values go into locals and are stored only once all three are read, so a
        // file cut off at value 13 or 14 leaves all three at `start`.
        const bool toHex = checkValue(r);
        const bool useFrequency = checkValue(r);
        const double source = r.ReadDouble();
        s.ConvertToHex = toHex;
        s.UseFrequency = useFrequency;
        // Any other number becomes 0, "none chosen": 4 and 2.5 both give 0.
        s.RigModeSource = source == 1 || source == 2 || source == 3 ? static_cast<int>(source) : 0;
        file.whole = true;
    } catch (const VbError& e) {
        // The error ends the reading without leaving this function; the values read before it
        // stay.
        qCDebug(lcRig) << Q_FUNC_INFO << e.Description;
    }
    // This also runs after a failed read. A file with port 0 puts the baud, bits, parity, power
    // line and poll rate back to `start`, but keeps the queries and comm settings it held.
    if (s.RigPort < 1 || s.RigPort > 10) {
        s.RigPort = start.RigPort;
        s.RigBaud = start.RigBaud;
        s.RigParity = start.RigParity;
        s.RigDataBits = start.RigDataBits;
        s.RigStopBits = start.RigStopBits;
        s.RigPowerLine = start.RigPowerLine;
        s.RigPollRate = start.RigPollRate;
    }
    return file;
}

void WriteRigSettings(const QString& path, const RigSettingsData& s, const QString& rigType) {
    // The fixed-size values keep their size in the file, also where a character cannot be stored.
    auto fixed = [](const QString& value, int length) { return fixedText(StorableText(value), length); };
    ValueWriter w;
    w.Text(fixed(s.RigBaud, 5)).EndLine();
    w.Text(fixed(s.RigParity, 1)).EndLine();
    w.Text(fixed(s.RigDataBits, 1)).EndLine();
    w.Text(fixed(s.RigStopBits, 1)).EndLine();
    w.Text(s.RigModeQuery).EndLine();
    w.Text(s.RigFrequencyQuery).EndLine();
    w.Text(s.RigCommSettings).EndLine();
    w.Integer(s.RigPort).EndLine();
    w.Text(fixed(s.RigPowerLine, 1)).EndLine();
    w.Text(fixed(s.RigPollRate, 1)).EndLine();
    w.Text(rigType).EndLine();
    w.Integer(s.ConvertToHex ? 1 : 0).EndLine();
    w.Integer(s.UseFrequency ? 1 : 0).EndLine();
    // A mode source of 0 or any other value is written as 1, so the next read gives 1.
    w.Integer(s.RigModeSource == 2 || s.RigModeSource == 3 ? s.RigModeSource : 1).EndLine();
    WriteFileAtomic(path, w.Bytes());
}

RigSettingsFile LoadRigSettings() {
    // The default `start` is used, so values the file lacks come from RigSettingsData's defaults,
    // not from the current RigSettings.
    RigSettingsFile file = ReadRigSettings(FindNoCase(Folders.ProgramFolder, kFileName));
    // Without the file, RigSettings is left untouched and FileFound stays false.
    if (!file.opened) return file;
    RigSettings = file.settings;
    RigSettings.FileFound = true;
    // Set whenever value 11 was read, even if it is an empty text.
    if (file.rigTypeRead) RigSettings.FileRigType = file.rigType;
    return file;
}

void TakeRigTypeOfFile() {
    if (RigSettings.FileRigType) Station.RigType = *RigSettings.FileRigType;
}

void SaveRigSettings() { WriteRigSettings(FindNoCase(Folders.ProgramFolder, kFileName), RigSettings, Station.RigType); }

} // namespace tylog
