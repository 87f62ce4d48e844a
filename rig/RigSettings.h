#pragma once
// The radio link's settings as one value, in one process-wide place: the fourteen values of
// RigCntrl.txt but the radio type, which is the station's (Station.RigType). The start-up reads the file
// into them; the radio window shows them and writes every change into them at once; the radio engine
// reads them when it opens the port and polls; "Done" saves them (RigSettingsFile.h).
#include <QString>
#include <optional>

namespace tylog {

struct RigSettingsData {
    QString RigBaud = "56000";            // exactly 5 characters, padded with blanks ("4800 ")
    QString RigParity = "N";              // one character each: N, O, E
    QString RigDataBits = "8";            // 7, 8
    QString RigStopBits = "1";            // 1, 2
    QString RigModeQuery;                 // the mode query as typed
    QString RigFrequencyQuery;            // the frequency query as typed
    QString RigCommSettings = "56000,N,8,1"; // rebuilt from the four above by Test
    int RigPort = 1;                      // serial port 1 to 10
    QString RigPowerLine = "N";           // the line that powers the interface: N none, R RTS, D DTR
    QString RigPollRate = "M";            // F 100 ms, M 500 ms, S 2 s, R 10 s a query and its answer
    bool ConvertToHex = false;            // "Other": the queries are hex pairs sent as bytes
    bool UseFrequency = true;             // hand the frequency to the logging window
    int RigModeSource = 1;                // 1 the radio, 2 the frequency, 3 not used; another: none chosen

    // RigCntrl.txt as the start-up found it: whether it was there (the radio window shows the values
    // only then) and its radio type, when it held one, which the radio window takes into
    // Station.RigType when it loads.
    bool FileFound = false;
    std::optional<QString> FileRigType;
};

inline RigSettingsData RigSettings;

} // namespace tylog
