#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/sync/Remote.h"
#include "support/ScopedVariable.h"

// A kind of place that the sync's tests run over. open makes a fresh, empty place for one
// test under its folder, setting what the place needs for the test's life; none, with the
// reason in *skip, where this system cannot give one.
struct PlaceUnderTest {
    const char* name;
    std::function<std::unique_ptr<Remote>(const std::string& root, ScopedVariables& variables, std::string* skip)> open;
};

// A plain folder, with no rclone on the PATH.
[[nodiscard]] PlaceUnderTest FolderPlace();

inline void PrintTo(const PlaceUnderTest& place, std::ostream* out)
{
    *out << place.name;
}
