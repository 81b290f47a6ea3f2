# What the Windows executables load at run time, laid out beside them as windeployqt lays it
# out: Qt's DLLs, the platform plugin in platforms/, the native style in styles/, SDL's DLL, and
# the compiler's runtime (Qt's DLLs load libstdc++, libgcc and winpthread as DLLs). No image
# format plugins: the program's pictures are PNG files, which Qt reads without one.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

set(quilpik_runtime_dlls $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${name} is")
    endif()
    file(REAL_PATH "${path}" path)
    list(APPEND quilpik_runtime_dlls "${path}")
endforeach()
# SDL, which the program loads when it first looks for game controllers.
if(TARGET SDL2::SDL2)
    list(APPEND quilpik_runtime_dlls $<TARGET_FILE:SDL2::SDL2>)
endif()
set(quilpik_platform_plugin $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>)
set(quilpik_style_plugin $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)

# Into the build folder and its tests/ (Qt Test too, the icon format the icon's test reads,
# and the offscreen platform the stand-in game runs on when the core's tests start it), for
# the programs and the tests run there under Wine.
set(quilpik_runtime_folders ${PROJECT_BINARY_DIR})
if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)  # CTest's option, defined later when not given
    list(APPEND quilpik_runtime_folders ${PROJECT_BINARY_DIR}/tests)
endif()
foreach(folder ${quilpik_runtime_folders})
    string(MD5 id "${folder}")
    add_custom_target(windows_runtime_${id} ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory platforms styles imageformats
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${quilpik_runtime_dlls} $<TARGET_FILE:Qt6::Test> .
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${quilpik_platform_plugin}
                $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> platforms
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${quilpik_style_plugin} styles
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QICOPlugin> imageformats
        WORKING_DIRECTORY ${folder}
        VERBATIM)
endforeach()

# Into the release (cmake --install, cpack).
install(FILES ${quilpik_runtime_dlls} DESTINATION .)
install(FILES ${quilpik_platform_plugin} DESTINATION platforms)
install(FILES ${quilpik_style_plugin} DESTINATION styles)
