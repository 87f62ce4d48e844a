#pragma once
// The radio types of the radio window's list, one row each: what the window presets when the type is
// picked, how the engine opens the port, polls and reads the replies, and how it builds and paces the
// frequency and mode commands. The engine looks its row up once, at Test, and keeps it while it polls;
// a twentieth radio is one more row (and a builder or decoder of its own where its protocol is new).
#include "rig/RigCommands.h"
#include "rig/RigDecoders.h"

#include <QString>
#include <span>
#include <string_view>

namespace tylog {

// How the radio is reached: not at all ("None", no type), on its serial port, or through the
// exchange files of its own program (the Pegasus).
enum class RadioReach { None, Port, StatusFile };

// How a send tick asks the radio.
enum class RadioPoll {
    None,          // no query
    BothText,      // both queries as typed, in one write
    BothTextOrHex, // as BothText, or with "Convert to Hex" each query's hex pairs as bytes ("Other")
    BothLines,     // each query that is not empty, ended by CR
    FrequencyHex,  // the frequency query's first queryPairs hex pairs as bytes (one status query)
    AlternateHex,  // the frequency and the mode query in turn, each its first queryPairs hex pairs
    AlternateText, // the frequency and the mode query in turn, as typed (two characters at least)
};

// A read tick's reply with what its decoder may need: the queries as typed, and whether it answers
// the frequency query (the alternating types).
struct RigReply {
    const QByteArray& bytes;
    const QString& frequencyQuery;
    const QString& modeQuery;
    bool frequencyAnswer;
};

struct RadioType {
    const char* name;
    RadioReach reach = RadioReach::Port;

    // The window's preset when the type is picked: the serial choices (nullptr keeps the group's),
    // the queries and "Convert to Hex" (0 off, 1 on, -1 off and left for the operator to set). The
    // Icom note shows when the type is picked (addressNote) and, for some, when the window loads
    // with it (addressNoteAtLoad).
    const char* baud = nullptr;
    const char* parity = nullptr;
    const char* dataBits = nullptr;
    const char* stopBits = nullptr;
    const char* frequencyQuery = "";
    const char* modeQuery = "";
    int convertToHex = 0;
    bool addressNote = false;
    bool addressNoteAtLoad = false;

    // The port: RTS flow control, and the bytes that go out after it opens and, while polled, before
    // it closes at the window's unload.
    bool rtsHandshaking = false;
    std::string_view openingBytes = {};
    std::string_view closingBytes = {};

    // The poll: its queries, and the decoder of a reply (nullptr: nothing is decoded, the reply is
    // only shown). Replies read by byte position give their records' lengths (0: read by key).
    RadioPoll poll = RadioPoll::None;
    int queryPairs = 0;
    void (*decode)(const RigReply& reply, RigDecoded& d) = nullptr;
    FixedReply frequencyReply = {};
    FixedReply modeReply = {};

    // The commands (nullptr: none) and the pauses before a frequency command.
    FrequencyCommandBuilder frequencyCommand = nullptr;
    ModeCommandBuilder modeCommand = nullptr;
    FrequencyPauses pauses = {};

    // The record length of the answer to the mode query (modeAnswer) or to the frequency query.
    FixedReply fixedReply(bool modeAnswer) const { return modeAnswer ? modeReply : frequencyReply; }
    bool readByPosition() const { return frequencyReply.length > 0; }
};

// The types in the window's list order, "None" first.
std::span<const RadioType> RadioTypes();

// "None"'s row: no radio link.
const RadioType& NoRadioType();

// The row of a type by its exact name. No type ("") is "None"'s row; a name of no row (a file
// edited by hand) opens its port and does nothing else.
const RadioType& RadioTypeNamed(const QString& rigType);

// Whether a radio type asks for a radio link: not "None", and not empty (a station without the value
// has none; opening a port for it would raise its lines for nothing). Compared exactly.
inline bool RigTypeWantsLink(const QString& rigType) { return RadioTypeNamed(rigType).reach != RadioReach::None; }

// Whether the station chose "None", in any letters (the spot list tunes for every other value).
bool RigTypeIsNone(const QString& rigType);

} // namespace tylog
