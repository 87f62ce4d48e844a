// Installable links: T's own default until one is installed, and one reset for all of them.
#include "app/ProcessReset.h"
#include "core/Link.h"
#include "keying/Keyers.h"
#include "rig/RadioLink.h"
#include "spotting/SpottingLink.h"

#include <gtest/gtest.h>

using namespace tylog;

namespace {

// Greeter's default answers 0 and Loud answers 1, so each Hello() call tells which object
// Link<Greeter>::get() returned.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int Hello() const { return 0; }
};
struct Loud : Greeter {
    int Hello() const override { return 1; }
};
// Counter has no virtual members, so the reset test shows that ResetLinks also restores the link
// of such a type.
struct Counter {
    int count = 0;
};

TEST(Link, GivesItsDefaultUntilOneIsInstalledAndAfterwards) {
    EXPECT_EQ(Link<Greeter>::get().Hello(), 0);
    Loud loud;
    Link<Greeter>::install(&loud);
    EXPECT_EQ(&Link<Greeter>::get(), &loud);
    EXPECT_EQ(Link<Greeter>::get().Hello(), 1);
    // Installing nullptr brings the default back, as the Hello() of 0 that follows shows.
    Link<Greeter>::install(nullptr);
    EXPECT_EQ(Link<Greeter>::get().Hello(), 0);
}

TEST(Link, OneResetPutsEveryDefaultBack) {
    Loud loud;
    Counter counter;
    Link<Greeter>::install(&loud);
    Link<Counter>::install(&counter);
    ResetLinks();
    EXPECT_NE(&Link<Greeter>::get(), &loud);
    EXPECT_NE(&Link<Counter>::get(), &counter);
}

TEST(Link, TheProcessResetPutsTheProgramsLinksBack) {
    RadioLink radio;
    SpottingLink spotting;
    Keyers keying;
    Link<RadioLink>::install(&radio);
    Link<SpottingLink>::install(&spotting);
    Link<Keyers>::install(&keying);
    // After the reset, the accessors radioLink(), spottingLink() and keyers() no longer return the
    // installed objects.
    ResetProcessState();
    EXPECT_NE(&radioLink(), &radio);
    EXPECT_NE(&spottingLink(), &spotting);
    EXPECT_NE(&keyers(), &keying);
}

} // namespace
