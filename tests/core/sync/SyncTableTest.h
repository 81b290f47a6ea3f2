#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "PlaceCheck.h"
#include "SyncMachine.h"
#include "SyncPlaces.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

// Two machines, the desktop and the deck, over a fresh place of the kind under test; the
// place is checked after each test.
class SyncTableTest : public ::testing::TestWithParam<PlaceUnderTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sync that must get through.
    SyncReport Sync(SyncMachine& machine);
    // The desktop publishes what it holds, the deck takes it, and both agree.
    void Agree();

    TempFolder temp;
    ScopedVariables variables;
    std::unique_ptr<Remote> place;
    SyncMachine desktop{temp.Path(), "Desktop"};
    SyncMachine deck{temp.Path(), "Deck"};
};
