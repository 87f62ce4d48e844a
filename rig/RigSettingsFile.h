#pragma once
// RigCntrl.txt in the program folder: fourteen values, one a line (CR LF), texts in double quotes,
// numbers bare. Read by the start-up, written by the radio window's "Done".
#include "rig/RigSettings.h"

namespace tylog {

struct RigSettingsFile {
    RigSettingsData settings; // the values read over the defaults
    QString rigType;          // value 11, when rigTypeRead
    bool rigTypeRead = false;
    bool opened = false; // the file was there
    bool whole = false;  // every value was read and fits
};

// Reads the values in file order over `start`: the baud padded or cut to 5 characters, parity, data
// bits, stop bits, power line and poll rate their first character, the port a byte, the two check
// boxes 0, 1 or 2 (grey, read as off). The first value that is missing or does not convert ends the
// reading, keeping the values before it; the check boxes and the mode source count only when all 14
// were read. A port outside 1 to 10 leaves the serial values (port, baud, parity, bits, power line,
// poll rate) at `start`, since no port can be chosen for it.
RigSettingsFile ReadRigSettings(const QString& path, const RigSettingsData& start = {});
// Rewrites the file atomically (the old one stays whole on failure: VbError).
void WriteRigSettings(const QString& path, const RigSettingsData& settings, const QString& rigType);

// The start-up: RigCntrl.txt ("rigcntrl.txt") read over the defaults into RigSettings, with its radio
// type kept for the radio window's load. Silent: without the file nothing changes; a short or malformed
// file gives what was read.
RigSettingsFile LoadRigSettings();
// The radio window's load: the radio type of the file the start-up read into Station.RigType; nothing
// without one.
void TakeRigTypeOfFile();
// "Done": RigSettings and Station.RigType into RigCntrl.txt, under the name it was found by.
void SaveRigSettings();

} // namespace tylog
