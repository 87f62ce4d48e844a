#pragma once
// The modem line that powers an interface from its serial port (the radio's, the TNC's), as its
// settings file names it: "R" RTS, "D" DTR, anything else none. One rule for every such port: the
// letter counts in either case, as a hand-edited file may hold it.
#include "platform/SerialLine.h"

#include <QString>

namespace tylog {

enum class PowerLine { None, RTS, DTR };

inline PowerLine PowerLineFromLetter(const QString& letter) {
    if (letter.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0) return PowerLine::RTS;
    if (letter.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) return PowerLine::DTR;
    return PowerLine::None;
}

// Switches the chosen line on (a port's lines are off until then).
inline void SwitchPowerOn(SerialLine& port, const QString& letter) {
    switch (PowerLineFromLetter(letter)) {
    case PowerLine::RTS: port.setRTSEnable(true); break;
    case PowerLine::DTR: port.setDTREnable(true); break;
    case PowerLine::None: break;
    }
}

} // namespace tylog
