#pragma once
// The serial options of the windows that set up a port (the radio's, the TNC's): the settings string
// a SerialLine takes, built from the values those windows keep.
#include <QString>

namespace tylog {

// "baud,parity,data,stop" ("4800,N,8,2"): the baud without the blanks that pad it to its field in the
// settings files; the other values as they stand.
QString SerialSettingsText(const QString& baud, const QString& parity, const QString& dataBits,
                           const QString& stopBits);

} // namespace tylog
