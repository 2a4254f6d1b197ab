# Checks that every #include "folder/..." line follows the layering of the libraries:
#   logic:   core -> storage -> app (the document);  book -> core;  reports -> book;
#            budget, exchange, setup -> storage, core;  cli -> every logic library
#   windows: each <folder>/ui -> its own logic, app (the document it shows) and core/ui (value widgets);
#            book/ui -> reports/ui (row view, HTML host);  exchange/ui -> book/ui, budget/ui;
#            app/ui -> everything
# Logic never includes a ui/ folder or Qt. Run with: cmake -DKESTRAVA_ROOT=<source dir> -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT KESTRAVA_ROOT)
    get_filename_component(KESTRAVA_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()

set(folders core storage book budget exchange reports setup app cli)
set(peers book budget exchange reports setup)

# What each layer may include besides itself. resources/ holds only the command numbers.
set(allowed_core "")
# The Qt form of the locale seam (QtCore), shared by the windows and the command line, and the widgets
# that read values with the core's readers (date editors, fields that keep a stored value).
set(allowed_core/ui core)
set(allowed_storage core)
set(allowed_app core storage resources)
foreach(peer IN LISTS peers)
    set(allowed_${peer} core storage resources)
    set(allowed_${peer}/ui ${peer} app core core/ui storage resources)
endforeach()
# The search results list the book's transactions: check number text, the Modify Selected and
# Find dialogs' interface.
list(APPEND allowed_reports book)
list(APPEND allowed_reports/ui book)
# The account book is drawn in the shared row view and HTML view host.
list(APPEND allowed_book/ui reports/ui)
# The statement import dialog reuses the book's auto-completing combo box and the budget's dialogs.
list(APPEND allowed_exchange/ui book/ui budget/ui)
set(allowed_app/ui app core core/ui storage resources)
foreach(peer IN LISTS peers)
    list(APPEND allowed_app/ui ${peer} ${peer}/ui)
endforeach()
# The command line draws charts into PNG files with the chart control (QtGui only, offscreen).
# It takes the regional formats and the time zone from the locale seam's Qt form, as the windows do.
set(allowed_cli core core/ui storage ${peers} app resources reports/ui)

function(layer_of path out)
    string(REGEX MATCH "^[^/]+" top "${path}")
    if(path MATCHES "^[^/]+/ui/")
        set(${out} "${top}/ui" PARENT_SCOPE)
    else()
        set(${out} "${top}" PARENT_SCOPE)
    endif()
endfunction()

function(line_of content needle out)
    string(FIND "${content}" "${needle}" pos)
    string(SUBSTRING "${content}" 0 ${pos} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines count)
    # A match that starts with the newline ending the line before is one line further on.
    if(needle MATCHES "^\n")
        math(EXPR count "${count} + 2")
    else()
        math(EXPR count "${count} + 1")
    endif()
    set(${out} ${count} PARENT_SCOPE)
endfunction()

# Tracked files when this is a git checkout, otherwise everything in the folders.
execute_process(COMMAND git -C "${KESTRAVA_ROOT}" ls-files -- ${folders}
    OUTPUT_VARIABLE tracked RESULT_VARIABLE git_result ERROR_QUIET)
if(git_result EQUAL 0 AND tracked)
    string(REPLACE "\n" ";" files "${tracked}")
else()
    set(files "")
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE found RELATIVE "${KESTRAVA_ROOT}" "${KESTRAVA_ROOT}/${folder}/*")
        list(APPEND files ${found})
    endforeach()
endif()
list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")
list(SORT files)

set(problems "")
set(checked 0)
foreach(file IN LISTS files)
    if(NOT EXISTS "${KESTRAVA_ROOT}/${file}")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    layer_of("${file}" from)
    get_filename_component(dir "${file}" DIRECTORY)
    file(READ "${KESTRAVA_ROOT}/${file}" content)
    string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[\"<][^\">\n]*[\">]" includes "${content}")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^\n?[ \t]*#[ \t]*include[ \t]*[\"<]([^\">\n]*)[\">]$" "\\1" target "${line}")
        set(problem "")
        if(line MATCHES "<")
            if(NOT from MATCHES "/ui$" AND target MATCHES "^Qt?[A-Z]")
                set(problem "Qt in a logic library")
            endif()
        else()
            if(target MATCHES "^\\.\\.?/")
                get_filename_component(resolved "${dir}/${target}" ABSOLUTE BASE_DIR "/")
                string(REGEX REPLACE "^/" "" target "${resolved}")
            endif()
            string(REGEX MATCH "^[^/]+" top "${target}")
            if(target MATCHES "/" AND (top IN_LIST folders OR top STREQUAL "resources"))
                layer_of("${target}" to)
            elseif(target MATCHES "^ui/")
                set(to "${from}/ui")
            else()
                set(to "${from}")
            endif()
            if(NOT from MATCHES "/ui$" AND to MATCHES "/ui$" AND NOT to IN_LIST allowed_${from})
                set(problem "a logic library includes windows (${to})")
            elseif(NOT to STREQUAL from AND NOT to IN_LIST allowed_${from})
                set(problem "${from} may not include ${to}")
            endif()
        endif()
        if(problem)
            line_of("${content}" "${line}" number)
            string(STRIP "${line}" shown)
            list(APPEND problems "${file}:${number}: ${shown}: ${problem}")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "No source files found under ${KESTRAVA_ROOT}")
endif()
if(problems)
    # One unwrapped line per include, so editors and the check's own test can read them.
    list(JOIN problems "\n" report)
    message(NOTICE "Layering broken:\n${report}")
    message(FATAL_ERROR "Allowed directions are listed in tests/layering/CheckLayering.cmake.")
endif()
message(STATUS "Layering holds in ${checked} files")
