// Heroic's GamesConfig files as they come: any JSON, or none, of any shape.
#include <cstdint>
#include <string_view>

#include "Check.h"
#include "platform/wine/HeroicConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const platform::HeroicGame& game : platform::ParseHeroicGamesConfig(text))
        Check(!game.winePrefix.empty(), "a game is read only with its prefix");
    return 0;
}
