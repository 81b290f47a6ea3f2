#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/Error.h"

namespace platform {

// What a function that can fail gives back: its value, or the Error that kept it from one.
// The one way to fail across platform/ and core/, with the vocabulary of std::expected.
template <class T>
class [[nodiscard]] Result {
public:
    template <class U = T>
        requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
                 !std::is_same_v<std::remove_cvref_t<U>, Result>)
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value))
    {
    }
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    [[nodiscard]] T& operator*() & { return value(); }
    [[nodiscard]] const T& operator*() const& { return value(); }
    [[nodiscard]] T&& operator*() && { return std::move(*this).value(); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }

    template <class U>
    [[nodiscard]] T value_or(U&& otherwise) const&
    {
        return has_value() ? value() : static_cast<T>(std::forward<U>(otherwise));
    }

    // Only for a result that holds no value.
    [[nodiscard]] const Error& error() const { return std::get<1>(state_); }

    // Holds a value equal to the other, as std::expected compares with a value.
    template <class U>
    friend bool operator==(const Result& result, const U& other)
    {
        return result.has_value() && result.value() == other;
    }

private:
    std::variant<T, Error> state_;
};

// The result of a step that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    [[nodiscard]] bool has_value() const { return !error_; }
    explicit operator bool() const { return has_value(); }
    // Only for a result that failed.
    [[nodiscard]] const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

// A step that went well.
[[nodiscard]] inline Result<void> Done()
{
    return {};
}

// Drops a result whose failure the caller has nothing left to do about; `why` says why,
// where it is dropped.
template <class T>
void IgnoreFailure(const Result<T>& result, [[maybe_unused]] const char* why)
{
    static_cast<void>(result);
}

}  // namespace platform
