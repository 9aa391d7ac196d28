# Fails when a source file includes a header of a folder above its own, or
# when a file of a model folder includes a Qt Widgets header or a generated
# form header. Run with -DSOURCE_DIR=... -DQT_WIDGETS_INCLUDES=<list>.
#
# Each folder may include the folders named after it, and nothing else:
# platform at the bottom, the Gridwright model subsystems core < words <
# clues < output, their ui/ folders in the same order, the application shell
# above them all; Letterloom's core below its windows; the benchmarks that
# drive a window above the windows they drive, and every benchmark above the
# few helpers they all share; Gridwright's benchmarks also above the tests'
# builders of metafiles, so that they time the pictures the tests check. A
# folder that may include platform/ui is an interface folder and may use
# widgets and forms.
set(_gw_model "gridwright/core gridwright/words gridwright/clues gridwright/output")
set(_gw_ui "gridwright/core/ui gridwright/words/ui gridwright/clues/ui gridwright/output/ui")
set(_layers
    "platform: platform"
    "platform/ui: platform platform/ui"
    "gridwright/core: platform gridwright/core"
    "gridwright/words: platform gridwright/core gridwright/words"
    "gridwright/clues: platform gridwright/core gridwright/words gridwright/clues"
    "gridwright/output: platform ${_gw_model}"
    "gridwright/core/ui: platform platform/ui gridwright/core gridwright/core/ui"
    "gridwright/words/ui: platform platform/ui gridwright/core gridwright/words gridwright/core/ui gridwright/words/ui"
    "gridwright/clues/ui: platform platform/ui gridwright/core gridwright/words gridwright/clues gridwright/core/ui gridwright/words/ui gridwright/clues/ui"
    "gridwright/output/ui: platform platform/ui ${_gw_model} ${_gw_ui}"
    "gridwright/app: platform platform/ui ${_gw_model} ${_gw_ui} gridwright/app"
    "gridwright: platform platform/ui ${_gw_model} ${_gw_ui} gridwright/app"
    "letterloom/core: platform letterloom/core"
    "letterloom/gui: platform platform/ui letterloom/core letterloom/gui"
    "letterloom: platform platform/ui letterloom/core letterloom/gui"
    "bench: bench"
    "bench/gridwright: platform ${_gw_model} bench bench/gridwright tests/platform"
    "bench/gridwright/ui: platform platform/ui ${_gw_model} ${_gw_ui} bench bench/gridwright bench/gridwright/ui"
    "bench/letterloom: platform letterloom/core bench bench/letterloom"
    "tools/gridwright: platform ${_gw_model} tools/gridwright"
    "tools/letterloom: platform letterloom/core tools/letterloom")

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
    get_filename_component(_folder ${_file} DIRECTORY)
    set(_allowed)
    foreach(_layer ${_layers})
        if(_layer MATCHES "^${_folder}: (.*)$")
            string(REPLACE " " ";" _allowed "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(NOT _allowed)
        list(APPEND _faults "${_file}: its folder has no place in the layers")
        continue()
    endif()
    list(FIND _allowed platform/ui _interface)

    file(STRINGS ${SOURCE_DIR}/${_file} _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_line ${_lines})
        if(NOT _line MATCHES "include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(_quoted ${CMAKE_MATCH_1})
        set(_header ${CMAKE_MATCH_2})
        if(_header MATCHES "^ui_")
            if(_interface EQUAL -1)
                list(APPEND _faults "${_file}: ${_header} (a form in a model folder)")
            endif()
            continue()
        endif()
        if(_quoted STREQUAL "\"")
            # Our own headers: by path from the source root, or beside the file.
            if(EXISTS ${SOURCE_DIR}/${_folder}/${_header})
                set(_target ${_folder}/${_header})
            else()
                set(_target ${_header})
            endif()
            get_filename_component(_target_folder ${_target} DIRECTORY)
            if(EXISTS ${SOURCE_DIR}/${_target})
                list(FIND _allowed "${_target_folder}" _at)
                if(_at EQUAL -1)
                    list(APPEND _faults "${_file}: ${_header} (${_target_folder} is not below ${_folder})")
                endif()
                continue()
            endif()
        endif()
        string(REGEX REPLACE "^QtWidgets/" "" _bare ${_header})
        if(_interface EQUAL -1 AND (_header MATCHES "^QtWidgets/" OR _header MATCHES "^QtPrintSupport"
           OR (NOT _bare MATCHES "/" AND EXISTS ${_widgets_dir}/${_bare})))
            list(APPEND _faults "${_file}: ${_header} (a widget in a model folder)")
        endif()
    endforeach()
endforeach()

if(_faults)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "Includes that break the layers:\n  ${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "${_count} files checked: each includes only the folders below it, and no model file reaches a widget")
