# Fails when a file outside the interface folders (ui/ and Letterloom's gui/)
# includes a Qt Widgets header, a generated form header or a header of an
# interface folder, or when a file of Gridwright's ui/ folders includes a
# header of the application shell above them. Run with -DSOURCE_DIR=...
# -DQT_WIDGETS_INCLUDES=<list>.
set(_widgets_dir)
foreach(_dir ${QT_WIDGETS_INCLUDES})
    if(_dir MATCHES "/QtWidgets$")
        set(_widgets_dir ${_dir})
    endif()
endforeach()
if(NOT _widgets_dir)
    message(FATAL_ERROR "Qt Widgets headers not found in ${QT_WIDGETS_INCLUDES}")
endif()

file(GLOB_RECURSE _files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
    ${SOURCE_DIR}/gridwright/*.cpp ${SOURCE_DIR}/gridwright/*.h
    ${SOURCE_DIR}/letterloom/*.cpp ${SOURCE_DIR}/letterloom/*.h
    ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
    ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h)

set(_faults)
foreach(_file ${_files})
    # The subsystems' windows are handed what they need by the shell.
    if(_file MATCHES "^gridwright/[^/]+/ui/")
        file(STRINGS ${SOURCE_DIR}/${_file} _lines
            REGEX "^[ \t]*#[ \t]*include[ \t]*\"gridwright/app/")
        foreach(_line ${_lines})
            list(APPEND _faults "${_file}: ${_line}")
        endforeach()
        continue()
    endif()
    # The interface folders, and the programs' main files above them.
    if(_file MATCHES "(^|/)ui/" OR _file MATCHES "^letterloom/gui/" OR _file MATCHES "^gridwright/app/"
       OR _file MATCHES "^(gridwright|letterloom)/main\\.cpp$")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${_file} _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_line ${_lines})
        if(NOT _line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
            continue()
        endif()
        set(_header ${CMAKE_MATCH_1})
        string(REGEX REPLACE "^QtWidgets/" "" _bare ${_header})
        if(_header MATCHES "^ui_" OR _header MATCHES "(^|/)ui/" OR _header MATCHES "^letterloom/gui/" OR _header MATCHES "^gridwright/app/"
           OR _header MATCHES "^QtWidgets/" OR _header MATCHES "^QtPrintSupport"
           OR (NOT _bare MATCHES "/" AND EXISTS ${_widgets_dir}/${_bare}))
            list(APPEND _faults "${_file}: ${_header}")
        endif()
    endforeach()
endforeach()

if(_faults)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "Files reaching widgets or windows above them:\n  ${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "${_count} files checked: no model file reaches a widget or a window, "
    "no subsystem window the application shell")
