/*
 * Holds the radio types as one constant table in the window's list order, with "None" first, and
 * the small decoder adapters that pass a poll reply to the shared decoders with just the fields
 * each one needs. Each row fixes the serial preset, how a send tick asks, which adapter reads the
 * answer, the record lengths for replies read by position, and the command builders and pauses the
 * engine uses. Lookups return references into the static table, so a row the engine keeps while it
 * polls stays valid. A name that matches no row gets a row with every default.
 */
#include "rig/RadioTypes.h"

namespace tylog {

namespace {

using namespace std::string_view_literals;

// BothText sends both queries in one write, so one reply carries both answers and both decoders
// read it; the frequency decoder also gets the frequency query as typed.
void kenwood(const RigReply& r, RigDecoded& d) {
    DecodeKenwoodFrequency(r.bytes, r.frequencyQuery, d);
    DecodeKenwoodMode(r.bytes, d);
}
// "Kenwood 2" has an empty mode query; the single "IF;" answer is read by one decoder.
void kenwoodIF(const RigReply& r, RigDecoded& d) { DecodeKenwoodIF(r.bytes, d); }
// Alternating types get one answer per read tick, and frequencyAnswer picks the decoder for it;
// "Ten Tec Omni VI" shares this adapter with "Icom".
void civ(const RigReply& r, RigDecoded& d) {
    if (r.frequencyAnswer) DecodeIcomFrequency(r.bytes, false, d);
    else DecodeIcomMode(r.bytes, d);
}
// Differs from civ only in the flag passed to the frequency decoder.
void civ735(const RigReply& r, RigDecoded& d) {
    if (r.frequencyAnswer) DecodeIcomFrequency(r.bytes, true, d);
    else DecodeIcomMode(r.bytes, d);
}
// Used by the "Yaesu" row, whose one five-byte record holds both frequency and mode.
void yaesuStatus(const RigReply& r, RigDecoded& d) { DecodeYaesuStatus(r.bytes, d); }
void yaesu757(const RigReply& r, RigDecoded& d) { DecodeYaesu757(r.bytes, d); }
void yaesu890(const RigReply& r, RigDecoded& d) { DecodeYaesu890(r.bytes, d); }
void yaesu920(const RigReply& r, RigDecoded& d) { DecodeYaesu920(r.bytes, d); }
// Shared by "Yaesu 990" and "Yaesu 1000 D"; only their record lengths differ (32 and 16).
void yaesu990(const RigReply& r, RigDecoded& d) { DecodeYaesu990(r.bytes, d); }
void yaesu1000(const RigReply& r, RigDecoded& d) { DecodeYaesu1000(r.bytes, d); }
// The row polls AlternateText, but this decoder gets both queries as typed instead of the
// frequencyAnswer flag.
void ftdx9000(const RigReply& r, RigDecoded& d) { DecodeFtdx9000(r.bytes, r.frequencyQuery, r.modeQuery, d); }
// "Ten Tec Fnt Pnl" reads by position: a frequency answer is a 6-byte record and a mode answer a
// 4-byte one.
void tenTecPanel(const RigReply& r, RigDecoded& d) {
    if (r.frequencyAnswer) DecodeTenTecFrequency(r.bytes, d);
    else DecodeTenTecMode(r.bytes, d);
}
// BothLines asks both queries on each tick, so both decoders read every reply.
void orion(const RigReply& r, RigDecoded& d) {
    DecodeOrionFrequency(r.bytes, d);
    DecodeOrionMode(r.bytes, d);
}
void pegasusStatus(const RigReply& r, RigDecoded& d) { DecodePegasusStatus(r.bytes, d); } // the file's bytes

// The older Yaesu types take five-byte commands, and five bytes before the first query and at the end.
constexpr std::string_view kYaesuOpening = "\0\0\0\0\0"sv;
// The sv suffix keeps the zero bytes in the length, five for each view; built from a plain literal
// through the const char* constructor, the view would stop at the first zero and be empty.
constexpr std::string_view kYaesuClosing = "\0\0\0\0\x80"sv;
// Shared by the 890, 920, 990, 1000 D and 1000 rows; its five hex pairs match their queryPairs of
// 5.
constexpr const char* kYaesuStatusQuery = "00 00 00 02 10";

// Designated initializers must follow the declaration order of RadioType, and fields left out take
// the header's defaults: reach Port, poll None, no decoder, no builders. Row 0 must stay "None",
// because NoRadioType returns it. The engine queues pauses.first and then pauses.second before a
// frequency write, so Elecraft's {205, 1000} waits 1205 ms; a status-file type uses only the
// first. queryPairs 6 sends all of "FE FE 64 E0 03 FD".
constexpr RadioType kTypes[] = {
    {.name = "None", .reach = RadioReach::None},
    {.name = "Elecraft", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = "FA;", .modeQuery = "MD;",
     .poll = RadioPoll::BothText, .decode = kenwood,
     .frequencyCommand = ElecraftFrequencyCommand, .modeCommand = KenwoodModeCommand, .pauses = {205, 1000}},
    {.name = "Icom", .baud = "1200", .parity = "N", .dataBits = "8", .stopBits = "1",
     .frequencyQuery = "FE FE 64 E0 03 FD", .modeQuery = "FE FE 64 E0 04 FD", .convertToHex = 1,
     .addressNote = true, .addressNoteAtLoad = true,
     .poll = RadioPoll::AlternateHex, .queryPairs = 6, .decode = civ,
     .frequencyCommand = CivFrequencyCommand, .modeCommand = CivModeCommand, .pauses = {140, 0}},
    {.name = "Icom 735", .baud = "1200", .parity = "N", .dataBits = "8", .stopBits = "1",
     .frequencyQuery = "FE FE 64 E0 03 FD", .modeQuery = "FE FE 64 E0 04 FD", .convertToHex = 1,
     .addressNote = true,
     .poll = RadioPoll::AlternateHex, .queryPairs = 6, .decode = civ735,
     .frequencyCommand = Civ735FrequencyCommand, .pauses = {140, 0}},
    {.name = "Kenwood", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = "FA;", .modeQuery = "MD;",
     .poll = RadioPoll::BothText, .decode = kenwood,
     .frequencyCommand = KenwoodFrequencyCommand, .modeCommand = KenwoodModeCommand, .pauses = {205, 0}},
    {.name = "Kenwood 2", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = "IF;", .modeQuery = "",
     .poll = RadioPoll::BothText, .decode = kenwoodIF,
     .frequencyCommand = KenwoodVfoFrequencyCommand, .modeCommand = KenwoodModeCommand, .pauses = {205, 0}},
    {.name = "Ten Tec Omni VI", .baud = "1200", .parity = "N", .dataBits = "8", .stopBits = "1",
     .frequencyQuery = "FE FE 04 E0 03 FD", .modeQuery = "FE FE 04 E0 04 FD", .convertToHex = 1,
     .poll = RadioPoll::AlternateHex, .queryPairs = 6, .decode = civ,
     .frequencyCommand = CivFrequencyCommand, .modeCommand = CivModeCommand, .pauses = {140, 220}},
    {.name = "Ten Tec Orion", .baud = "56000", .parity = "N", .dataBits = "8", .stopBits = "1",
     .frequencyQuery = "?AF", .modeQuery = "?RMM",
     .rtsHandshaking = true, .openingBytes = "X\r"sv,
     .poll = RadioPoll::BothLines, .decode = orion,
     .frequencyCommand = OrionFrequencyCommand, .pauses = {205, 0}},
    // "A", four bytes of Hz, CR; "M", two mode digits, CR.
    {.name = "Ten Tec Fnt Pnl", .baud = "56000", .parity = "N", .dataBits = "8", .stopBits = "1",
     .frequencyQuery = "3F 41 0D", .modeQuery = "3F 4D 0D", .convertToHex = 1,
     .rtsHandshaking = true,
     .poll = RadioPoll::AlternateHex, .queryPairs = 3, .decode = tenTecPanel,
     .frequencyReply = {6, true}, .modeReply = {4, true},
     .frequencyCommand = TenTecPanelFrequencyCommand, .pauses = {205, 0}},
    // Read from and tuned through its program's exchange files; no preset.
    {.name = "Ten Tec Pegasus", .reach = RadioReach::StatusFile, .decode = pegasusStatus, .pauses = {205, 0}},
    // Frequency and mode in one record.
    {.name = "Yaesu", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = "00 00 00 00 03", .modeQuery = "", .convertToHex = 1,
     .openingBytes = kYaesuOpening, .closingBytes = kYaesuClosing,
     .poll = RadioPoll::FrequencyHex, .queryPairs = 5, .decode = yaesuStatus,
     .frequencyReply = {5, false}, .modeReply = {5, false},
     .frequencyCommand = YaesuFrequencyCommand, .modeCommand = YaesuModeCommand, .pauses = {205, 0}},
    // The whole status.
    {.name = "Yaesu 757 GX II", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = "00 00 00 00 10", .modeQuery = "", .convertToHex = 1,
     .openingBytes = kYaesuOpening, .closingBytes = kYaesuClosing,
     .poll = RadioPoll::FrequencyHex, .queryPairs = 5, .decode = yaesu757,
     .frequencyReply = {75, false}, .modeReply = {75, false},
     .frequencyCommand = YaesuReversedFrequencyCommand, .modeCommand = YaesuReversedModeCommand, .pauses = {205, 0}},
    // The memory channel, then the main and sub displays' records.
    {.name = "Yaesu 890", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = kYaesuStatusQuery, .modeQuery = "", .convertToHex = 1,
     .openingBytes = kYaesuOpening, .closingBytes = kYaesuClosing,
     .poll = RadioPoll::FrequencyHex, .queryPairs = 5, .decode = yaesu890,
     .frequencyReply = {19, false}, .modeReply = {19, false},
     .frequencyCommand = YaesuReversedFrequencyCommand, .modeCommand = YaesuReversedModeCommand, .pauses = {205, 0}},
    // The main and sub displays' records.
    {.name = "Yaesu 920", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = kYaesuStatusQuery, .modeQuery = "", .convertToHex = 1,
     .openingBytes = kYaesuOpening, .closingBytes = kYaesuClosing,
     .poll = RadioPoll::FrequencyHex, .queryPairs = 5, .decode = yaesu920,
     .frequencyReply = {28, false}, .modeReply = {28, false},
     .frequencyCommand = YaesuReversedFrequencyCommand, .modeCommand = YaesuReversedModeCommand, .pauses = {205, 0}},
    // The current records.
    {.name = "Yaesu 990", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = kYaesuStatusQuery, .modeQuery = "", .convertToHex = 1,
     .openingBytes = kYaesuOpening, .closingBytes = kYaesuClosing,
     .poll = RadioPoll::FrequencyHex, .queryPairs = 5, .decode = yaesu990,
     .frequencyReply = {32, false}, .modeReply = {32, false},
     .frequencyCommand = YaesuReversedFrequencyCommand, .modeCommand = YaesuReversedModeCommand, .pauses = {205, 0}},
    // The current record.
    {.name = "Yaesu 1000 D", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = kYaesuStatusQuery, .modeQuery = "", .convertToHex = 1,
     .openingBytes = kYaesuOpening, .closingBytes = kYaesuClosing,
     .poll = RadioPoll::FrequencyHex, .queryPairs = 5, .decode = yaesu990,
     .frequencyReply = {16, false}, .modeReply = {16, false},
     .frequencyCommand = YaesuReversedFrequencyCommand, .modeCommand = YaesuReversedModeCommand, .pauses = {205, 0}},
    // The current record.
    {.name = "Yaesu 1000", .baud = "4800", .parity = "N", .dataBits = "8", .stopBits = "2",
     .frequencyQuery = kYaesuStatusQuery, .modeQuery = "", .convertToHex = 1,
     .openingBytes = kYaesuOpening, .closingBytes = kYaesuClosing,
     .poll = RadioPoll::FrequencyHex, .queryPairs = 5, .decode = yaesu1000,
     .frequencyReply = {16, false}, .modeReply = {16, false},
     .frequencyCommand = YaesuReversedFrequencyCommand, .modeCommand = YaesuReversedModeCommand, .pauses = {10, 0}},
    // Text commands; its preset leaves parity, data and stop bits as they are.
    {.name = "Yaesu FTdx9000", .baud = "4800",
     .frequencyQuery = "FA;", .modeQuery = "MD0;",
     .poll = RadioPoll::AlternateText, .decode = ftdx9000,
     .frequencyCommand = Ftdx9000FrequencyCommand, .modeCommand = Ftdx9000ModeCommand, .pauses = {205, 0}},
    // The operator's own queries; nothing is decoded and nothing tunes.
    {.name = "Other", .frequencyQuery = "", .modeQuery = "", .convertToHex = -1, .poll = RadioPoll::BothTextOrHex},
};

// Every field is default: the engine opens its port, but with poll None, no decoder and no
// builders it neither asks, reads nor tunes.
constexpr RadioType kUnlisted{.name = ""};

} // namespace

// The span's size comes from the array, so adding a row needs no other count.
std::span<const RadioType> RadioTypes() { return kTypes; }

const RadioType& NoRadioType() { return kTypes[0]; }

// The match is exact and case-sensitive, and the first row with the name wins.
const RadioType& RadioTypeNamed(const QString& rigType) {
    // A station without the value gets "None", so RigTypeWantsLink opens no port for it.
    if (rigType.isEmpty()) return NoRadioType();
    for (const RadioType& t : kTypes)
        if (rigType == QLatin1String(t.name)) return t;
    // For example, "none" or a hand-edited "Kenwood3" lands here and gets reach Port.
    return kUnlisted;
}

// This compares without case, so "none" counts as None here even though RadioTypeNamed("none")
// returns the unlisted row that opens a port. An empty value is not None here, yet RadioTypeNamed
// gives it None's row.
bool RigTypeIsNone(const QString& rigType) {
    return rigType.compare(QLatin1String(NoRadioType().name), Qt::CaseInsensitive) == 0;
}

} // namespace tylog
