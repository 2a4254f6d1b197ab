# Checks that every #include "folder/..." line follows the one-way layering:
#   core -> storage -> book, budget, exchange, reports, setup -> app, cli
# A folder's logic and its ui/ subfolder are separate layers; logic never includes
# a ui/ folder or Qt. Run with: cmake -DKESTRAVA_ROOT=<source dir> -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT KESTRAVA_ROOT)
    get_filename_component(KESTRAVA_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()

set(folders core storage book budget exchange reports setup app cli)
set(peers book budget exchange reports setup)

# What each layer may include besides itself. resources/ holds only the command numbers.
set(allowed_core "")
set(allowed_storage core)
foreach(peer IN LISTS peers)
    set(allowed_${peer} core storage resources)
    set(allowed_${peer}/ui ${peer} core storage resources)
endforeach()
set(allowed_app core storage ${peers} resources)
set(allowed_app/ui app core storage resources)
foreach(peer IN LISTS peers)
    list(APPEND allowed_app/ui ${peer} ${peer}/ui)
endforeach()
# The command line draws charts into PNG files with the chart control (QtGui only, offscreen).
set(allowed_cli core storage ${peers} app resources reports/ui)

# Includes in today's code that cross the direction above, one file and target layer
# each. They are kept as they are until the shared parts move down; do not add to this
# list, move the shared part instead.
set(crossings
    # The book's column layout is described with the shared column type of the row view.
    "book/BookColumns.h reports"
    # Transaction search formats check numbers and opens the book's dialogs.
    "reports/SearchResults.cpp book"
    # The document and command routing live in app/, below which the book window should sit.
    "book/ui/CTrnFrame.h app"
    "book/ui/CTrnFrame.cpp app"
    "book/ui/TrnViewFactory.cpp app"
    # The account book is drawn in the shared row view and HTML view host.
    "book/ui/CTrnTopPane.h reports/ui"
    "book/ui/CTrnView.h reports/ui"
    # The report windows show the open document and answer the main window's commands, as the
    # book's windows do; the search results reuse the book's Modify Selected and Find dialogs.
    "reports/ui/CAccSumView.cpp app"
    "reports/ui/CAccSumView.h app"
    "reports/ui/CNetWorthView.cpp app"
    "reports/ui/CNetWorthView.h app"
    "reports/ui/CRptView.cpp app"
    "reports/ui/CRptView.cpp book"
    "reports/ui/CRptView.h app"
    "reports/ui/CSearchDialog.cpp app"
    "reports/ui/CChartFrame.cpp app"
    "reports/ui/CChartFrame.h app"
    # The statement import dialog reuses the book's auto-completing combo box.
    "exchange/ui/CStatementImportDlg.cpp book/ui"
)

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

set(problems "")
set(used_crossings "")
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
                if("${file} ${to}" IN_LIST crossings)
                    list(APPEND used_crossings "${file} ${to}")
                else()
                    set(problem "${from} may not include ${to}")
                endif()
            endif()
        endif()
        if(problem)
            line_of("${content}" "${line}" number)
            string(STRIP "${line}" shown)
            list(APPEND problems "${file}:${number}: ${shown}: ${problem}")
        endif()
    endforeach()
endforeach()

foreach(crossing IN LISTS crossings)
    if(NOT crossing IN_LIST used_crossings)
        message(WARNING "No longer needed, remove it from the crossings list: ${crossing}")
    endif()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "No source files found under ${KESTRAVA_ROOT}")
endif()
if(problems)
    list(JOIN problems "\n" report)
    message(FATAL_ERROR "Layering broken:\n${report}\n"
        "Allowed directions are listed in tests/layering/CheckLayering.cmake.")
endif()
message(STATUS "Layering holds in ${checked} files")
