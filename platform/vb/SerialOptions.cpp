/*
 * Moves serial settings texts between groups of option buttons and joins them into a settings
 * string. Show sets every button of each group on or off by comparing its value with the text the
 * button stands for; Read takes back the text of the first button that is on; Select only ever
 * turns one button on.
 */
#include "platform/vb/SerialOptions.h"

namespace tylog {

namespace {
// Strips only trailing blanks: "4800  " becomes "4800", while leading blanks stay.
QString withoutPadding(const QString& text) {
    QString t = text;
    while (t.endsWith(' ')) t.chop(1);
    return t;
}

void show(const std::vector<vb::SerialChoice>& group, const QString& value, Qt::CaseSensitivity cs) {
    // Every button is set, so a value matching none leaves the whole group off.
    for (const vb::SerialChoice& c : group) c.button->setValue(value.compare(QLatin1String(c.stands), cs) == 0);
}

void read(const std::vector<vb::SerialChoice>& group, QString& value) {
    // The first button found on wins; with none on, value keeps what it held.
    for (const vb::SerialChoice& c : group)
        if (c.button->Value()) {
            value = QLatin1String(c.stands);
            return;
        }
}
} // namespace

namespace vb {

void SerialOptions::Show(const QString& baud, const QString& parity, const QString& dataBits,
                         const QString& stopBits, const QString& powerLine, Qt::CaseSensitivity cs) const {
    show(Baud, withoutPadding(baud), cs);
    show(Parity, parity, cs);
    show(DataBits, dataBits, cs);
    show(StopBits, stopBits, cs);
    show(Power, powerLine, Qt::CaseInsensitive);
}

void SerialOptions::Read(QString& baud, QString& parity, QString& dataBits, QString& stopBits,
                         QString& powerLine) const {
    read(Baud, baud);
    read(Parity, parity);
    read(DataBits, dataBits);
    read(StopBits, stopBits);
    read(Power, powerLine);
}

void SerialOptions::Select(const std::vector<SerialChoice>& group, const QString& value) {
    // The match is exact and case-sensitive, and the other buttons are not turned off here.
    for (const SerialChoice& c : group)
        if (value == QLatin1String(c.stands)) c.button->setValue(true);
}

} // namespace vb

QString SerialSettingsText(const QString& baud, const QString& parity, const QString& dataBits,
                           const QString& stopBits) {
    // For example "4800  ", "N", "8", "2" gives "4800,N,8,2".
    return withoutPadding(baud) + ',' + parity + ',' + dataBits + ',' + stopBits;
}

} // namespace tylog
