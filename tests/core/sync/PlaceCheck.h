#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/sync/Remote.h"

// Whether the place is as the sync leaves it: each machine's folder holds at most two
// records besides one being replaced, every record there reads whole, every save its newest
// two records name is there with the bytes its name says, and no other file of the layout.
// `strict` also refuses saves that no record names (left only by a sync cut off).
[[nodiscard]] ::testing::AssertionResult PlaceIsConsistent(Remote& place, const std::string& scratch,
                                                           bool strict = true);
