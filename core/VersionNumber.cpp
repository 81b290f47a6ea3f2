/*
 * Does decimal arithmetic on a string, so no integer type limits the size. Parse strips leading
 * zeros, which the ordering in the header relies on when it takes the longer number as the
 * greater.
 */
#include "core/VersionNumber.h"

#include <algorithm>

std::optional<VersionNumber> VersionNumber::Parse(std::string_view digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto first = digits.find_first_not_of('0');
    VersionNumber number;
    number.digits_ = first == std::string_view::npos ? "0" : std::string(digits.substr(first));
    return number;
}

VersionNumber VersionNumber::Next() const
{
    VersionNumber next = *this;
    // Carries from the last digit: "199" turns to "190", "100", then "200". Only all nines leave
    // the loop, "99" as "00", and get a 1 in front.
    for (auto digit = next.digits_.rbegin(); digit != next.digits_.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return next;
        }
        *digit = '0';
    }
    next.digits_.insert(next.digits_.begin(), '1');
    return next;
}

std::string VersionNumber::Padded(std::size_t width) const
{
    return std::string(width > digits_.size() ? width - digits_.size() : 0, '0') + digits_;
}
