#pragma once
// The serial options of the windows that set up a port (the radio's, the TNC's): the groups of option
// buttons for baud rate, parity, data bits, stop bits and the power line, each button standing for the
// text the settings keep; and the settings string a SerialLine takes, built from those texts.
#include "platform/vb/Controls.h"

#include <QString>
#include <vector>

namespace tylog {

namespace vb {

// A button of a serial option and the text it stands for ("4800", "N", "R").
struct SerialChoice {
    OptionButton* button;
    const char* stands;
};

// One window's serial options panel, over the window's own buttons.
struct SerialOptions {
    std::vector<SerialChoice> Baud, Parity, DataBits, StopBits, Power;

    // The values into the buttons: in each group, in this order, the button that stands for its
    // value is chosen and every other set off (a value of no button leaves the group without a
    // choice). The baud counts without the blanks that pad it; the power line's letter in either case,
    // as the port reads it; the others as `cs` says.
    void Show(const QString& baud, const QString& parity, const QString& dataBits, const QString& stopBits,
              const QString& powerLine, Qt::CaseSensitivity cs) const;
    // What the chosen buttons stand for; a group without a choice leaves its value as it was.
    void Read(QString& baud, QString& parity, QString& dataBits, QString& stopBits, QString& powerLine) const;
    // Chooses the button of a group that stands for the value (exactly), if there is one.
    static void Select(const std::vector<SerialChoice>& group, const QString& value);
};

} // namespace vb

// "baud,parity,data,stop" ("4800,N,8,2"): the baud without the blanks that pad it to its field in the
// settings files; the other values as they stand.
QString SerialSettingsText(const QString& baud, const QString& parity, const QString& dataBits,
                           const QString& stopBits);

} // namespace tylog
