/*
 * Reads and writes the CW and voice keyers' settings files as sequences of untyped values, and
 * keeps the CW timing choice in the registry. Each reader fills its settings value in file order.
 * An unreadable file gives back its error number and text without opened being set. A file that
 * stops part way keeps the values read so far, without whole being set. The writers put the values
 * in the same order the readers take them.
 */
#include "keying/KeyerSettingsFiles.h"
#include "keying/KeyerBoxes.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"
#include "platform/Diagnostics.h"

namespace tylog {

namespace {

// An untyped value as a text box shows it: text stays text, a bare number becomes its decimal text.
QString BoxText(ValueReader& r) {
    bool quoted = false;
    const QString value = r.ReadUntyped(&quoted);
    double number = 0;
    // An unquoted 04 comes back as NumberText(4), while a quoted "04" stays as typed.
    if (!quoted && IsNumericText(value, &number)) return NumberText(number);
    return value;
}

double Number(ValueReader& r) {
    double number = 0;
    // A value that is no number, quoted or not, is a type mismatch and ends the read.
    if (!IsNumericText(r.ReadUntyped(), &number)) throw VbError(VbError::TypeMismatch, "Type mismatch");
    return number;
}

// The repeat seconds go through the box's own rule: the files are written from what the box held,
// but a hand-edited or damaged file could otherwise start a repeat the box would never allow.
QString RepeatSeconds(ValueReader& r) {
    bool quoted = false;
    const QString value = r.ReadUntyped(&quoted);
    double seconds = 0;
    if (!IsNumericText(value, &seconds)) throw VbError(VbError::TypeMismatch, "Type mismatch");
    int ms = 0;
    // A number the interval rule rejects becomes "0" (no repeat), and the read goes on. A text
    // that is no number has already ended the read.
    if (!RepeatIntervalMs(value, &ms)) return "0";
    // An accepted quoted value keeps its text. An unquoted one is rewritten through NumberText.
    return quoted ? value : NumberText(seconds);
}

// Reads the file's values one by one into file.settings; a value that is missing or does not
// convert ends the reading.
template <class Settings, class ReadValues>
SettingsFile<Settings> ReadSettingsFile(const QString& path, ReadValues readValues) {
    SettingsFile<Settings> file;
    QByteArray bytes;
    try {
        bytes = ReadAllBytes(path);
    } catch (const VbError& e) {
        // The error is recorded without opened being set, which is how a caller tells an
        // unreadable file from one that failed part way.
        file.errorNumber = e.Number;
        file.error = e.Description;
        return file;
    }
    try {
        ValueReader r = ValueReader::FromBytes(bytes);
        file.opened = true;
        readValues(r, file.settings);
        // Set only when every value was read. A VbError part way leaves the earlier values in
        // place and is logged, not rethrown.
        file.whole = true;
    } catch (const VbError& e) {
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
    }
    return file;
}

} // namespace

SettingsFile<CWSettings> ReadCWSettings(const QString& path) {
    return ReadSettingsFile<CWSettings>(path, [](ValueReader& r, CWSettings& s) {
        // F1 to F9 come first, and F10 and F11 follow the port and the speed, the same order
        // WriteCWSettings uses.
        for (int i = 0; i < 9; ++i) s.Messages[static_cast<size_t>(i)] = BoxText(r);
        // An empty F9 gets "VVV DE " each time the file is read.
        if (s.Messages[8].isEmpty()) s.Messages[8] = "VVV DE ";
        s.SerialPort = BoxText(r);
        s.Speed = BoxText(r);
        s.Messages[9] = BoxText(r);
        s.Messages[10] = BoxText(r);
        s.WordSpace = HeldWordSpace(BoxText(r));
        s.KeyingType = r.ReadByte();
        s.ParallelPort = BoxText(r);
        const double echo = Number(r);
        // Echo 2 is accepted but counts as off. Any other value ends the read with error 380.
        if (echo != 0 && echo != 1 && echo != 2) throw VbError(380, "Invalid property value");
        s.Echo = echo == 1;
        s.RepeatSeconds = RepeatSeconds(r);
    });
}

SettingsFile<VoiceSettings> ReadVoiceSettings(const QString& path) {
    return ReadSettingsFile<VoiceSettings>(path, [](ValueReader& r, VoiceSettings& s) {
        for (QString& wave : s.WaveFiles) wave = BoxText(r);
        s.SerialPort = BoxText(r);
        double line = -1;
        // The conversion result is ignored. A value that is no number leaves line at -1, and any
        // value but 0, 1 or 2 keeps the default KeyingLine without ending the read.
        IsNumericText(r.ReadUntyped(), &line);
        if (line == 0 || line == 1 || line == 2) s.KeyingLine = static_cast<int>(line);
        s.RepeatSeconds = RepeatSeconds(r);
        s.ParallelPort = BoxText(r);
    });
}

void WriteCWSettings(const QString& path, const CWSettings& s) {
    // A double quote would end its value early and shift every later one.
    auto text = [](QString t) { return t.remove(u'"'); };
    ValueWriter w;
    for (int i = 0; i < 9; ++i) w.Text(text(s.Messages[static_cast<size_t>(i)])).EndLine();
    w.Text(text(s.SerialPort)).EndLine();
    w.Text(text(s.Speed)).EndLine();
    w.Text(text(s.Messages[9])).EndLine();
    w.Text(text(s.Messages[10])).EndLine();
    w.Text(text(s.WordSpace)).EndLine();
    w.Integer(s.KeyingType).EndLine();
    w.Text(text(s.ParallelPort)).EndLine();
    w.Integer(s.Echo ? 1 : 0).EndLine();
    w.Text(text(s.RepeatSeconds)).EndLine();
    // The whole file is written in one WriteFileAtomic call once every value has been built.
    WriteFileAtomic(path, w.Bytes());
}

namespace {
const char* const kRegistryApp = "Q7BZW_Software";
const char* const kRegistrySection = "Settings";
} // namespace

void LoadCWTiming(CWSettings& settings) {
    double loops = 0;
    // A registry value that is no number leaves loops at 0, which means not calibrated.
    IsNumericText(GetSetting(kRegistryApp, kRegistrySection, "UserCWLoopOffset", "0"), &loops);
    settings.LoopsPer60ms = loops;
    const QString method = GetSetting(kRegistryApp, kRegistrySection, "UserCWSelection", "Timer");
    // Any text other than Loop or Sleep, including the "Timer" default for a missing value, gives
    // CWTiming::Timer.
    settings.Timing = method == "Loop" ? CWTiming::Loop : method == "Sleep" ? CWTiming::Sleep : CWTiming::Timer;
}

void SaveCWTiming(const CWSettings& settings) {
    const char* const method[] = {"Timer", "Loop", "Sleep"};
    // Indexed by the enum's value, so this array must keep CWTiming's order: Timer, Loop, Sleep.
    SaveSetting(kRegistryApp, kRegistrySection, "UserCWSelection", method[static_cast<int>(settings.Timing)]);
    SaveSetting(kRegistryApp, kRegistrySection, "UserCWLoopOffset", NumberText(settings.LoopsPer60ms));
}

void WriteVoiceSettings(const QString& path, const VoiceSettings& s) {
    ValueWriter w;
    // Wave file names are written trimmed. The other texts are written as they stand.
    for (const QString& wave : s.WaveFiles) w.Text(wave.trimmed()).EndLine();
    w.Text(s.SerialPort).EndLine();
    w.Integer(s.KeyingLine).EndLine();
    w.Text(s.RepeatSeconds).EndLine();
    w.Text(s.ParallelPort).EndLine();
    WriteFileAtomic(path, w.Bytes());
}

} // namespace tylog
