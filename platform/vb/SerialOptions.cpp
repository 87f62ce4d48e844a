#include "platform/vb/SerialOptions.h"

namespace tylog {

QString SerialSettingsText(const QString& baud, const QString& parity, const QString& dataBits,
                           const QString& stopBits) {
    QString b = baud;
    while (b.endsWith(' ')) b.chop(1);
    return b + ',' + parity + ',' + dataBits + ',' + stopBits;
}

} // namespace tylog
