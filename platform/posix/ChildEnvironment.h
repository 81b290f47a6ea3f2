/*
 * Builds the null-terminated array of "NAME=value" strings that a new program is given: inherited
 * entries first, then the ones set here. The array points into strings the object owns, so it must
 * outlive the use of Get().
 */
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>  // environ

namespace platform {

// This process's environment with some variables set or replaced, for a program it starts.
class ChildEnvironment {
public:
    explicit ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& variables)
    {
        for (char** entry = environ; *entry; ++entry) {
            const std::string inherited = *entry;
            const bool replaced = std::any_of(variables.begin(), variables.end(), [&](const auto& variable) {
                // With the "=" included, setting "PATH" leaves "PATHEXT" alone.
                return inherited.starts_with(variable.first + "=");
            });
            if (!replaced)
                entries_.push_back(inherited);
        }
        for (const auto& [name, value] : variables)
            entries_.push_back(name + "=" + value);
        // Pointers are taken only once entries_ is complete, since growing it may move the strings
        // and their text.
        for (std::string& entry : entries_)
            pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    // A copied pointer list would still point into the other object's strings.
    ChildEnvironment(const ChildEnvironment&) = delete;
    ChildEnvironment& operator=(const ChildEnvironment&) = delete;

    // For posix_spawn and execve.
    char** Get() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

}  // namespace platform
