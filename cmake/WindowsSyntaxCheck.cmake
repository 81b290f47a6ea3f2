# Without Qt for Windows, the Qt parts (the windows, QUILPIK.cpp, the stand-in game) are still
# compiled for Windows, to the syntax only: mingw-w64 with Windows' own headers, against the
# host's Qt headers of the same version. A Windows-only compile error in them shows here;
# linking and running them needs Qt for Windows (scripts/build-windows-gui).
set(QUILPIK_HOST_QT_INCLUDE /usr/include/x86_64-linux-gnu/qt6 CACHE PATH "The host's Qt 6 headers")
if(NOT EXISTS ${QUILPIK_HOST_QT_INCLUDE}/QtWidgets/QWidget)
    message(WARNING "No Qt headers in ${QUILPIK_HOST_QT_INCLUDE}: the windows are not compiled for Windows")
    return()
endif()

set(sources
    QUILPIK.cpp
    ui/ButtonImages.cpp ui/FolderTree.cpp ui/MessageBoxes.cpp ui/Pictures.cpp ui/ProcessWatcherWin32.cpp
    ui/ProgramIcon.cpp ui/QtUserInterface.cpp ui/ShortenedPath.cpp ui/SlotGrid.cpp
    ui/MainWindow.cpp ui/ExportChooser.cpp ui/NewFolderDialog.cpp ui/ImportChooser.cpp ui/PrefixChooser.cpp ui/AboutBox.cpp ui/HowToWindow.cpp
    ui/ProgressWindow.cpp ui/WorkView.cpp ui/SecondStartNone.cpp ui/DesktopNoticeTray.cpp ui/GameControllerNone.cpp
    game/main.cpp game/StandInGame.cpp)
set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror
    # Qt's headers mark exported functions dllimport, then declare some of them again as
    # friends without it; mingw warns of each.
    -Wno-attributes
    -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -DQT_NO_DEBUG "-DQUILPIK_VERSION=\"${PROJECT_VERSION}\"" "-DQUILPIK_APP_ID=\"${QUILPIK_APP_ID}\""
    -I${PROJECT_SOURCE_DIR} -I${QUILPIK_HOST_QT_INCLUDE})
foreach(module QtCore QtGui QtWidgets)
    list(APPEND flags -I${QUILPIK_HOST_QT_INCLUDE}/${module})
endforeach()

set(stamps)
foreach(source ${sources})
    string(MAKE_C_IDENTIFIER ${source} name)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/syntax-check/${name}.checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_CXX_COMPILER} ${flags} -MMD -MF ${stamp}.d -MT ${stamp} ${PROJECT_SOURCE_DIR}/${source}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        DEPFILE ${stamp}.d
        COMMENT "Compiling ${source} for Windows, to the syntax only"
        VERBATIM)
    list(APPEND stamps ${stamp})
endforeach()
add_custom_target(windows_syntax_check ALL DEPENDS ${stamps})
