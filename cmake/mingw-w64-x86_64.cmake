# Cross-compiles QuilPik for 64-bit Windows with Debian's mingw-w64 and runs what it builds
# (tests, test discovery) under Wine:
#
#   cmake -S . -B build-windows -G Ninja -DQUILPIK_WITH_QT=OFF \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# With Qt for Windows (scripts/build-qt-windows) it is chain-loaded by Qt's toolchain file;
# scripts/build-windows-gui shows how.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which GCC 12 has only with it.
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

# Look for libraries and packages in the cross environment only, never among the host's
# (the host's GoogleTest would otherwise be found and fail to link).
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and gtest_discover_tests run the test executables through Wine, by a script that
# makes again a run that Wine failed before or after the program (its comment says how).
find_program(QUILPIK_WINE NAMES wine wine64)
if(QUILPIK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/run-under-wine.sh)
endif()
