// A program for the command runner's tests to run, told by its first argument what to do:
//
//   echo ARG...   each argument followed by a NUL byte, its bytes as they came
//   status N      "to output" on standard output, "to errors" on standard error, exit status N
//   flood N       N bytes on standard output
//   sleep MS      waits, then prints "awake"
//   input         the number of bytes its standard input holds

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

// The arguments as the system split them: on Windows from the command line itself, in
// UTF-8, as CommandLineToArgvW splits it.
std::vector<std::string> Arguments(int argc, char** argv)
{
#ifdef _WIN32
    static_cast<void>(argc);
    static_cast<void>(argv);
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int at = 0; at < count; ++at) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[at], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[at], -1, utf8.data(), size, nullptr, nullptr);
        utf8.resize(static_cast<std::size_t>(size) - 1);
        arguments.push_back(utf8);
    }
    ::LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // what it prints, byte for byte
#endif
    const std::vector<std::string> arguments = Arguments(argc, argv);
    const std::string what = arguments.size() > 1 ? arguments[1] : "";
    const long number = arguments.size() > 2 ? std::atol(arguments[2].c_str()) : 0;
    if (what == "echo") {
        for (std::size_t at = 2; at < arguments.size(); ++at)
            std::cout << arguments[at] << '\0';
    } else if (what == "status") {
        std::cout << "to output";
        std::cerr << "to errors";
        return static_cast<int>(number);
    } else if (what == "flood") {
        std::cout << std::string(static_cast<std::size_t>(number), 'x');
    } else if (what == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(number));
        std::cout << "awake";
    } else if (what == "input") {
        std::size_t count = 0;
        while (std::cin.get() != EOF)
            ++count;
        std::cout << count;
    } else {
        return 2;
    }
    return 0;
}
