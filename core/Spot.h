#pragma once
// A DX spot as the cluster hands it up to the logging window: parsed once, where it arrives
// (spotting/SpotRules.h, ParseSpot), and from then on taken as it is.
#include <QString>

namespace tylog {

struct Spot {
    QString call;  // as stored, listed and copied into the entry line: never empty
    double mhz = 0; // above 0, finite as a single
    QString record; // the cluster line from its fourth character, up to its first CR
};

} // namespace tylog
