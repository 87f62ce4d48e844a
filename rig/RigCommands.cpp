#include "rig/RigCommands.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"
#include "rig/RadioTypes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tylog {

namespace {

// The frequency in whole units of 10^-decimals MHz (6: Hz, 5: 10 Hz), rounded halves to the even unit;
// nothing for 0 or below, or for a value no field could hold. The value is the decimal the single
// stands for (its shortest form that reads back as the same single: what was typed, 21.3), not the
// binary fraction it holds (21.2999992...), which scaled and cut sent 21,299,999 Hz. The decimal is
// rounded exactly, digit by digit.
std::optional<std::uint64_t> scaled(float mhz, int decimals) {
    if (!std::isfinite(mhz) || mhz <= 0) return std::nullopt;
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mhz, std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Below 10^19 units, which a 64-bit count holds.
    if (whole.size() + static_cast<std::size_t>(decimals) > 19) return std::nullopt;
    std::uint64_t units = 0;
    for (char c : whole) units = units * 10 + static_cast<std::uint64_t>(c - '0');
    for (int i = 0; i < decimals; ++i)
        units = units * 10 + (static_cast<std::size_t>(i) < fraction.size() ? static_cast<std::uint64_t>(fraction[i] - '0') : 0);
    if (fraction.size() > static_cast<std::size_t>(decimals)) {
        const std::string_view rest = fraction.substr(static_cast<std::size_t>(decimals));
        const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && units % 2 == 1)) ++units;
    }
    if (units == 0) return std::nullopt;
    return units;
}

// Decimal digits filled on the left with "0" to `width`; a wider value keeps all its digits.
QByteArray decimalField(std::uint64_t v, int width) { return QByteArray::number(v).rightJustified(width, '0'); }

// Packed BCD, two digits a byte with the earlier digit in the high half; nothing when the value has
// more digits than the field.
std::optional<QByteArray> bcdField(std::uint64_t v, int digits, bool leastSignificantFirst) {
    const QByteArray d = decimalField(v, digits);
    if (d.size() != digits) return std::nullopt;
    QByteArray out;
    for (int i = 0; i < digits; i += 2) out += static_cast<char>(((d[i] - '0') << 4) | (d[i + 1] - '0'));
    if (leastSignificantFirst) std::reverse(out.begin(), out.end());
    return out;
}

// The radio's CI-V address: characters 7 and 8 of the frequency query ("64" in "FE FE 64 E0 03 FD").
char icomAddress(const QString& frequencyQuery) {
    const QString pair = frequencyQuery.mid(6, 2);
    auto hex = [](QChar c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    if (pair.size() != 2 || !hex(pair[0]) || !hex(pair[1]))
        throw VbError(5, QStringLiteral("The radio's address, characters 7 and 8 of the frequency query \"%1\", is "
                                        "not two hexadecimal digits.")
                             .arg(frequencyQuery));
    return static_cast<char>(pair.toInt(nullptr, 16));
}

QByteArray icomFrame(char address, char command, const QByteArray& data) {
    return QByteArray("\xFE\xFE", 2) + address + '\xE0' + command + data + '\xFD';
}

struct ModeCodes {
    const char* mode;
    const char* kenwood;   // the digit after "MD"
    int icom;              // -1: none
    int yaesu;
    int yaesuReversed;
    const char* ftdx9000;  // the digit after the mode key
};
// A dash in the family's column is nullptr or -1. "DIG" on the older Yaesu types has no code.
constexpr ModeCodes kModes[] = {
    {"CW", "3", 0x03, 0x02, 0x02, "3"},       {"LSB", "1", 0x00, 0x00, 0x00, "1"},
    {"USB", "2", 0x01, 0x01, 0x01, "2"},      {"AM", "5", 0x02, 0x04, 0x04, "5"},
    {"RTTY", "6", 0x04, 0x0A, 0x08, "6"},     {"FM", "4", 0x05, 0x08, 0x06, "4"},
    {"FSK", "6", -1, -1, -1, nullptr},        {"DIG", nullptr, -1, 0x0A, -1, nullptr},
    {"PKT", nullptr, -1, 0x0C, 0x0A, nullptr}, {"CW-R", nullptr, 0x07, -1, 0x03, "7"},
    {"RTTY-R", nullptr, 0x08, -1, -1, nullptr},
};

const ModeCodes* modeCodes(const QString& mode) {
    const ModeCodes* codes = nullptr;
    for (const ModeCodes& m : kModes)
        if (mode == QLatin1String(m.mode)) codes = &m;
    return codes;
}

// A CI-V frequency frame of `digits` BCD digits of Hz.
QByteArray civFrequency(float mhz, const QString& frequencyQuery, int digits) {
    const char address = icomAddress(frequencyQuery);
    const auto hz = scaled(mhz, 6);
    const auto field = hz ? bcdField(*hz, digits, true) : std::nullopt;
    return field ? icomFrame(address, '\x05', *field) : QByteArray();
}

// A key and the Hz in `width` digits, then ";".
QByteArray keyedFrequency(const QByteArray& key, float mhz, int width) {
    const auto hz = scaled(mhz, 6);
    if (!hz) return {};
    return key + decimalField(*hz, width) + ';';
}

// Eight BCD digits of 10 Hz and the command byte.
QByteArray yaesuFrequency(float mhz, bool leastSignificantFirst, char command) {
    const auto tens = scaled(mhz, 5);
    const auto field = tens ? bcdField(*tens, 8, leastSignificantFirst) : std::nullopt;
    if (!field) return {};
    return *field + command;
}

} // namespace

QByteArray FrequencyCommand(const RadioType& type, float mhz, const QString& frequencyQuery, int rigVfo) {
    return type.frequencyCommand ? type.frequencyCommand(mhz, frequencyQuery, rigVfo) : QByteArray();
}

QByteArray ModeCommand(const RadioType& type, const QString& mode, const QString& frequencyQuery,
                       const QString& modeQuery) {
    return type.modeCommand ? type.modeCommand(mode, frequencyQuery, modeQuery) : QByteArray();
}

QByteArray CivFrequencyCommand(float mhz, const QString& frequencyQuery, int) {
    return civFrequency(mhz, frequencyQuery, 10);
}

QByteArray Civ735FrequencyCommand(float mhz, const QString& frequencyQuery, int) {
    return civFrequency(mhz, frequencyQuery, 8);
}

QByteArray KenwoodFrequencyCommand(float mhz, const QString& frequencyQuery, int) {
    return keyedFrequency(ToAnsi(frequencyQuery.left(2)), mhz, 11);
}

QByteArray KenwoodVfoFrequencyCommand(float mhz, const QString&, int rigVfo) {
    return keyedFrequency(rigVfo == 1 ? "FB" : "FA", mhz, 11);
}

QByteArray ElecraftFrequencyCommand(float mhz, const QString&, int) { return keyedFrequency("FA", mhz, 11); }

QByteArray Ftdx9000FrequencyCommand(float mhz, const QString& frequencyQuery, int) {
    return keyedFrequency(ToAnsi(frequencyQuery.left(2)), mhz, 8);
}

QByteArray TenTecPanelFrequencyCommand(float mhz, const QString&, int) {
    const auto hz = scaled(mhz, 6);
    if (!hz || *hz > 0xFFFFFFFFu) return {};
    QByteArray field;
    for (int shift = 24; shift >= 0; shift -= 8) field += static_cast<char>((*hz >> shift) & 0xFF);
    return "*A" + field + '\r';
}

QByteArray OrionFrequencyCommand(float mhz, const QString&, int) {
    // In Hz, as the radio answers "?AF": it reads no decimal point.
    const auto hz = scaled(mhz, 6);
    if (!hz) return {};
    return "*AF" + QByteArray::number(*hz) + '\r';
}

QByteArray YaesuFrequencyCommand(float mhz, const QString&, int) { return yaesuFrequency(mhz, false, '\x01'); }

QByteArray YaesuReversedFrequencyCommand(float mhz, const QString&, int) {
    return yaesuFrequency(mhz, true, '\x0A');
}

QByteArray KenwoodModeCommand(const QString& mode, const QString&, const QString&) {
    const ModeCodes* codes = modeCodes(mode);
    return codes && codes->kenwood ? QByteArray("MD") + codes->kenwood + ';' : QByteArray();
}

QByteArray CivModeCommand(const QString& mode, const QString& frequencyQuery, const QString&) {
    const char address = icomAddress(frequencyQuery);
    const ModeCodes* codes = modeCodes(mode);
    if (!codes || codes->icom < 0) return {};
    return icomFrame(address, '\x06', QByteArray(1, static_cast<char>(codes->icom)));
}

QByteArray YaesuModeCommand(const QString& mode, const QString&, const QString&) {
    const ModeCodes* codes = modeCodes(mode);
    if (!codes || codes->yaesu < 0) return {};
    return static_cast<char>(codes->yaesu) + QByteArray(3, '\0') + '\x07';
}

QByteArray YaesuReversedModeCommand(const QString& mode, const QString&, const QString&) {
    const ModeCodes* codes = modeCodes(mode);
    if (!codes || codes->yaesuReversed < 0) return {};
    return QByteArray(3, '\0') + static_cast<char>(codes->yaesuReversed) + '\x0C';
}

QByteArray Ftdx9000ModeCommand(const QString& mode, const QString&, const QString& modeQuery) {
    // The radio reads the receiver digit too: "MD0" and the mode, as the poll asks with "MD0;".
    const ModeCodes* codes = modeCodes(mode);
    if (!codes || !codes->ftdx9000) return {};
    return ToAnsi(modeQuery.left(3)) + codes->ftdx9000 + ';';
}

QString RigMHzText(float mhz) { return FormatSingle(mhz); }

QByteArray PegasusInFile(float mhz, const QString& decodedMode) {
    if (!scaled(mhz, 6)) return {};
    return RigMHzText(mhz).toLatin1() + "\r\n" + ToAnsi(decodedMode.trimmed()) + "\r\n";
}

} // namespace tylog
