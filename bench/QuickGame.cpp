// A game that saves at once and ends: it writes the moment into the first bytes of the save
// beside it, in place, so that the way back keeps a version while only the program's own
// work around the game is timed.
#include <cstdio>
#include <ctime>
#include <string>

int main(int, char* argv[])
{
    std::string save = argv[0];
    save = save.substr(0, save.rfind('/') + 1) + "Vardsave.dat";
    std::FILE* file = std::fopen(save.c_str(), "r+b");
    if (!file)
        return 0;
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::fwrite(&now, sizeof now, 1, file);
    std::fclose(file);
    return 0;
}
