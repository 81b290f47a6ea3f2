#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Result.h"

// Does the error say that `action` failed on `path`, for `code` when one is given (left out
// where systems differ in the cause), with the system's own number and text?
inline ::testing::AssertionResult IsError(const platform::Error& error, platform::Action action,
                                          const std::string& path,
                                          std::optional<platform::ErrorCode> code = std::nullopt)
{
    auto result = error.action == action && error.path == path && (!code || error.code == *code) &&
                          error.systemCode != 0 && !error.systemText.empty()
                      ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure();
    return result << "action " << static_cast<int>(error.action) << " (want " << static_cast<int>(action)
                  << "), path \"" << error.path << "\" (want \"" << path << "\"), code "
                  << static_cast<int>(error.code) << " (want " << (code ? static_cast<int>(*code) : -1)
                  << "), system " << error.systemCode << " \"" << error.systemText << "\"";
}

// The same for a result: it failed, with that error.
template <class T>
::testing::AssertionResult IsError(const platform::Result<T>& result, platform::Action action,
                                   const std::string& path, std::optional<platform::ErrorCode> code = std::nullopt)
{
    if (result)
        return ::testing::AssertionFailure() << "it did not fail";
    return IsError(result.error(), action, path, code);
}

// Did the step go well? A failure shows the system's own text.
template <class T>
::testing::AssertionResult Succeeded(const platform::Result<T>& result)
{
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed on \"" << result.error().path << "\": "
                                         << result.error().systemText;
}
