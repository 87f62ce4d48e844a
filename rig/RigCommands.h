#pragma once
// The commands that tune the radio and set its mode, as bytes for the radio type's port: plain
// functions over the value and the queries the operator typed (the Icom address is in the
// frequency query, the FTdx9000's mode key in the mode query). The radio engine paces and writes them.
#include <QByteArray>
#include <QString>

namespace tylog {

struct RadioType;

// A type's frequency command (RadioTypes.h names one per row): the bytes for a frequency in MHz, or
// nothing for a frequency the type's field cannot carry (0 or below, not a number, more digits than a
// BCD or binary field holds). rigVfo is the VFO digit of the last Kenwood IF record (1 tunes VFO B
// where the command follows it). The CI-V builders throw VbError for an address (characters 7 and 8
// of the frequency query) that is not two hexadecimal digits.
using FrequencyCommandBuilder = QByteArray (*)(float mhz, const QString& frequencyQuery, int rigVfo);
// A type's mode command for a mode name ("CW", "LSB", "USB", "AM", "RTTY", "FM", "FSK", "DIG", "PKT",
// "CW-R", "RTTY-R"), or nothing when the type has no code for it; the CI-V one throws as above.
using ModeCommandBuilder = QByteArray (*)(const QString& mode, const QString& frequencyQuery, const QString& modeQuery);

// The row's command, or nothing for a type without one ("Other", the Pegasus, which is tuned through
// its exchange file, PegasusInFile, and names of no row).
QByteArray FrequencyCommand(const RadioType& type, float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray ModeCommand(const RadioType& type, const QString& mode, const QString& frequencyQuery,
                       const QString& modeQuery);

// The builders. CI-V: BCD least significant byte first, ten digits (eight for the 735, which answers
// with four bytes). Kenwood: the key (the frequency query's first two characters; the IF record's
// VFO, FA or FB, for the Kenwood 2; always FA for the Elecraft) and eleven digits of Hz; the FTdx9000
// eight. Ten Tec front panel: four bytes of Hz; Orion: the digits of Hz. Yaesu: eight BCD digits of
// 10 Hz, most significant first (the oldest status type) or least significant first.
QByteArray CivFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray Civ735FrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray KenwoodFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray KenwoodVfoFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray ElecraftFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray Ftdx9000FrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray TenTecPanelFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray OrionFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray YaesuFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
QByteArray YaesuReversedFrequencyCommand(float mhz, const QString& frequencyQuery, int rigVfo);
// "MD" and the Kenwood digit; the CI-V mode frame; the Yaesu five-byte commands (the mode first, or
// in the fourth byte); the FTdx9000's mode key (the mode query's first three characters) and digit.
QByteArray KenwoodModeCommand(const QString& mode, const QString& frequencyQuery, const QString& modeQuery);
QByteArray CivModeCommand(const QString& mode, const QString& frequencyQuery, const QString& modeQuery);
QByteArray YaesuModeCommand(const QString& mode, const QString& frequencyQuery, const QString& modeQuery);
QByteArray YaesuReversedModeCommand(const QString& mode, const QString& frequencyQuery, const QString& modeQuery);
QByteArray Ftdx9000ModeCommand(const QString& mode, const QString& frequencyQuery, const QString& modeQuery);

// How long a frequency command waits before it is written (ms): the radio is still busy with the mode
// command or the poll. Some types wait twice, "second" after "first".
struct FrequencyPauses {
    int first = 0;
    int second = 0;
};

// The pause before a mode command (ms).
inline constexpr int ModeCommandPauseMs = 99;

// MHz as the Pegasus file writes it: the shortest decimal form of the single.
QString RigMHzText(float mhz);

// The Pegasus exchange file's bytes: the frequency (MHz text) and the last decoded mode, trimmed, each
// on a line ended by CR LF; empty for a frequency of 0 or below.
QByteArray PegasusInFile(float mhz, const QString& decodedMode);

} // namespace tylog
