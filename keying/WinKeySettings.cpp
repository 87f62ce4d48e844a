/*
 * Reads and writes WK.txt as a sequence of values and decides what each box of the keyer's
 * settings window sends. byteOf is the rule all boxes share: text that is a number, rounded with
 * halves to even, from 0 to 255. rangeBox, the lead-in and tail pair and the port box build on it,
 * and LoadWinKeySettings reads the file over the defaults and the port already in force.
 */
#include "keying/WinKeySettings.h"
#include "core/ProcessState.h"
#include "keying/KeyerBoxes.h"
#include "platform/Diagnostics.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"

#include <cmath>

namespace tylog {

namespace {

// A box's text as a byte, as the device takes it: a number rounded to the nearest whole (halves to
// even) from 0 to 255.
std::optional<int> byteOf(const QString& text, bool* numeric = nullptr) {
    double value = 0;
    const bool isNumber = IsNumericText(text, &value);
    if (numeric) *numeric = isNumber;
    if (!isNumber) return std::nullopt;
    // nearbyint in the default rounding mode: "2.5" gives 2, "3.5" gives 4, "255.6" gives 256 and
    // so no byte.
    const double r = std::nearbyint(value);
    if (r < 0 || r > 255) return std::nullopt;
    return static_cast<int>(r);
}

WinKeyBoxOutcome rangeBox(const QString& text, int low, int high, const char* repairText) {
    const std::optional<int> b = byteOf(text);
    // No byte means a repair to the default text; a byte out of range yields an empty outcome;
    // only in range sends. Speed "abc" or "300" becomes "18", "120" is left alone and sends
    // nothing.
    if (!b) return {std::nullopt, QString::fromLatin1(repairText)};
    if (*b < low || *b > high) return {};
    return {*b, std::nullopt};
}

// A text value as its box shows it: a bare number becomes its decimal text.
QString boxText(ValueReader& r) {
    bool quoted = false;
    const QString value = r.ReadUntyped(&quoted);
    double number = 0;
    // An unquoted number is shown as NumberText gives it; a quoted value keeps its text even when
    // it looks numeric.
    if (!quoted && IsNumericText(value, &number)) return NumberText(number);
    return value;
}

} // namespace

SettingsFile<WinKeySettings> ReadWinKeySettings(const QString& path, const WinKeySettings& start) {
    SettingsFile<WinKeySettings> file;
    file.settings = start;
    try {
        ValueReader r = ValueReader::FromBytes(ReadAllBytes(path));
        // opened is set once the bytes are read and whole only after every required value, so a
        // failure part way leaves opened true, whole false, and the values read so far over start.
        file.opened = true;
        WinKeySettings& s = file.settings;
        s.ComPort = r.ReadByte();
        s.Speed = boxText(r);
        s.Weight = boxText(r);
        s.LeadIn = boxText(r);
        s.Tail = boxText(r);
        s.Ratio = boxText(r);
        // The last two values are optional: a six-value file keeps start's pin configuration and
        // mode.
        if (!r.AtEnd()) s.PinConfig = r.ReadByte();
        if (!r.AtEnd()) s.Mode = r.ReadByte();
        file.whole = true;
    } catch (const VbError& e) {
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
    }
    return file;
}

void WriteWinKeySettings(const QString& path, const WinKeySettings& s) {
    ValueWriter w;
    w.Integer(s.ComPort).EndLine();
    // The five box texts in the order ReadWinKeySettings reads them.
    for (const QString* text : {&s.Speed, &s.Weight, &s.LeadIn, &s.Tail, &s.Ratio}) w.Text(*text).EndLine();
    w.Integer(s.PinConfig).EndLine();
    w.Integer(s.Mode).EndLine();
    WriteFileAtomic(path, w.Bytes());
}

QString WinKeySettingsPath() { return FindNoCase(Folders.DataFolder, "WK.txt"); }

void LoadWinKeySettings() {
    WinKeySettings start;
    start.ComPort = KeyerSettings.WinKey.ComPort;
    const SettingsFile<WinKeySettings> file = ReadWinKeySettings(WinKeySettingsPath(), start);
    KeyerSettings.WinKey = file.settings;
    // A file that fails part way keeps the speed it gave; otherwise the speed is the CW speed.
    KeyerSettings.WinKey.SpeedFollowsCW = file.whole || !file.opened;
}

WinKeyBoxOutcome WinKeySpeedBox(const QString& text) { return rangeBox(text, 0, 99, "18"); }
WinKeyBoxOutcome WinKeyWeightBox(const QString& text) { return rangeBox(text, 0, 99, "50"); }
WinKeyBoxOutcome WinKeyRatioBox(const QString& text) { return rangeBox(text, 32, 67, "50"); }

WinKeyLeadTailOutcome WinKeyLeadTailBoxes(const QString& leadIn, const QString& tail) {
    const std::optional<int> lead = byteOf(leadIn), after = byteOf(tail);
    // One box without a byte blocks both: nothing is sent and the box being left is repaired.
    if (!lead || !after) return {std::nullopt, true};
    return {std::pair{*lead, *after}, false};
}

WinKeyPortOutcome WinKeyPortBox(const QString& text) {
    const std::optional<int> port = byteOf(text);
    // Text that is no byte uses port 0 and shows "0".
    if (!port) return {0, QStringLiteral("0")};
    return {*port, std::nullopt};
}

} // namespace tylog
