// The radio types' rows: the window's list in its order, found by exact name, and what "None", no type
// and a name of no row stand for.
#include "rig/RadioTypes.h"
#include "tests/support/QStringPrint.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tylog;

TEST(RadioTypes, EachRowIsFoundByItsExactNameAndOtherNamesAreNoRadioOrAPortOnly) {
    QStringList names;
    for (const RadioType& t : RadioTypes()) {
        names << t.name;
        EXPECT_EQ(&RadioTypeNamed(t.name), &t) << t.name;
    }
    EXPECT_EQ(names, QStringList({"None", "Elecraft", "Icom", "Icom 735", "Kenwood", "Kenwood 2", "Ten Tec Omni VI",
                                  "Ten Tec Orion", "Ten Tec Fnt Pnl", "Ten Tec Pegasus", "Yaesu", "Yaesu 757 GX II",
                                  "Yaesu 890", "Yaesu 920", "Yaesu 990", "Yaesu 1000 D", "Yaesu 1000",
                                  "Yaesu FTdx9000", "Other"}));
    EXPECT_EQ(&RadioTypeNamed(""), &NoRadioType());

    struct Case {
        const char* name;
        bool wantsLink; // a port opens (or the status file is read)
        bool isNone;    // the spot list does not tune
    } cases[] = {
        {"None", false, true},   {"", false, false},     {"none", true, true},  {"NONE", true, true},
        {"Kenwood", true, false}, {"kenwood", true, false}, {"Kenwood ", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RigTypeWantsLink(c.name), c.wantsLink) << c.name;
        EXPECT_EQ(RigTypeIsNone(c.name), c.isNone) << c.name;
    }
    // A name of no row: its port, and nothing asked, decoded or sent.
    const RadioType& unlisted = RadioTypeNamed("kenwood");
    EXPECT_EQ(unlisted.reach, RadioReach::Port);
    EXPECT_EQ(unlisted.poll, RadioPoll::None);
    EXPECT_EQ(unlisted.decode, nullptr);
    EXPECT_EQ(FrequencyCommand(unlisted, 14.025f, "FA;", 10), QByteArray());
    EXPECT_EQ(ModeCommand(unlisted, "CW", "FA;", "MD;"), QByteArray());
    EXPECT_FALSE(unlisted.readByPosition());
}
