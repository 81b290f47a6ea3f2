#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

// The number that orders a slot's history versions: decimal digits without a bound, so that
// it only ever grows and is never given twice, whatever a record or a stray file holds.
class VersionNumber {
public:
    VersionNumber() : digits_("1") {}
    // Digits alone, any number of them; none for anything else.
    [[nodiscard]] static std::optional<VersionNumber> Parse(std::string_view digits);

    [[nodiscard]] VersionNumber Next() const;
    // With leading zeros to the width, as a version file's name writes it.
    [[nodiscard]] std::string Padded(std::size_t width) const;
    [[nodiscard]] const std::string& Digits() const { return digits_; }

    friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b)
    {
        if (a.digits_.size() != b.digits_.size())
            return a.digits_.size() <=> b.digits_.size();
        return a.digits_.compare(b.digits_) <=> 0;
    }
    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;

private:
    std::string digits_;  // without leading zeros; "0" for zero
};
