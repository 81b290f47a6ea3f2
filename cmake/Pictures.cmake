# The program's pictures (its icon, the buttons' and the folder trees' pictures) are drawn at
# build time from the SVG files in resources/ by tools/render-picture, with Qt's SVG renderer,
# into PNG files at every size and scale the windows ask for, and into the Windows icon file.
# The tool runs on the build machine: a build for another system (Windows, with a Qt that has
# no SVG module) builds it as a project of its own with the build machine's Qt.
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(quilpik_picture_tool ${PROJECT_BINARY_DIR}/picture-tool/render-picture)
    ExternalProject_Add(picture_tool
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
        BINARY_DIR ${PROJECT_BINARY_DIR}/picture-tool
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${quilpik_picture_tool})
    set(quilpik_picture_tool_depends picture_tool ${quilpik_picture_tool})
else()
    add_subdirectory(tools)
    set(quilpik_picture_tool $<TARGET_FILE:render-picture>)
    set(quilpik_picture_tool_depends render-picture)
endif()

# quilpik_draw_picture(DRAWING OUTPUT SIZE...): draws resources/DRAWING.svg into OUTPUT, a PNG
# of SIZE x SIZE pixels, or a Windows icon file (.ico) with an image of each SIZE.
function(quilpik_draw_picture drawing output)
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${quilpik_picture_tool} ${PROJECT_SOURCE_DIR}/resources/${drawing}.svg ${output} ${ARGN}
        DEPENDS ${PROJECT_SOURCE_DIR}/resources/${drawing}.svg ${quilpik_picture_tool_depends}
        COMMENT "Drawing ${output}"
        VERBATIM)
endfunction()
