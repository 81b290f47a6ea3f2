#pragma once

#include <string>
#include <string_view>

// Characters that Linux input methods type where Windows types their code page 932
// twins: the wave dash 〜 (U+301C) for ～ (U+FF5E, 0x8160), and so on. Windows stores
// them as those twins, and so does this program, so what the user typed is kept.
namespace platform::detail {

struct Cp932Home {
    std::string_view typed;  // UTF-8
    std::string_view home;   // the twin that code page 932 holds, UTF-8
};

inline constexpr Cp932Home Cp932Homes[] = {
    {"\u301C", "\uFF5E"},  // 〜 WAVE DASH -> ～ FULLWIDTH TILDE, 0x8160
    {"\u2212", "\uFF0D"},  // − MINUS SIGN -> － FULLWIDTH HYPHEN-MINUS, 0x817C
    {"\u2016", "\u2225"},  // ‖ DOUBLE VERTICAL LINE -> ∥ PARALLEL TO, 0x8161
    {"\u2014", "\u2015"},  // — EM DASH -> ― HORIZONTAL BAR, 0x815C
    {"\u00A2", "\uFFE0"},  // ¢ -> ￠, 0x8191
    {"\u00A3", "\uFFE1"},  // £ -> ￡, 0x8192
    {"\u00AC", "\uFFE2"},  // ¬ -> ￢, 0x81CA
};

// The text with each such character replaced by its code page 932 twin.
inline std::string WithCp932Homes(std::string_view text)
{
    std::string result(text);
    for (const Cp932Home& home : Cp932Homes) {
        for (auto at = result.find(home.typed); at != std::string::npos; at = result.find(home.typed, at + home.home.size()))
            result.replace(at, home.typed.size(), home.home);
    }
    return result;
}

}  // namespace platform::detail
