# Writes the package's changelog in Debian's format from the release notes of
# the AppStream file, so that the two never disagree. Run as
#   cmake -DMETAINFO=<file> -DOUTPUT=<file> -DPACKAGE=<name> -DVERSION=<version>
#         -DMAINTAINER=<name and address> -P MakeChangelog.cmake
# Each <release> becomes one entry, newest first as in the AppStream file; each
# paragraph or list item of its notes one bullet. The newest release must be
# the version being built.

cmake_minimum_required(VERSION 3.16)

# Debian's changelog lines stay within 80 columns.
set(line_width 78)
set(bullet "  * ")
set(continuation "    ")
string(ASCII 1 semicolon)

# Appends the text to the named variable as one bullet, wrapped at spaces.
function(append_bullet variable text)
    set(entry "${${variable}}")
    set(prefix "${bullet}")
    string(LENGTH "${prefix}" prefix_length)
    math(EXPR room "${line_width} - ${prefix_length}")
    string(LENGTH "${text}" length)
    while(length GREATER room)
        string(SUBSTRING "${text}" 0 ${room} head)
        string(FIND "${head}" " " cut REVERSE)
        if(cut LESS 1)
            # A word longer than a line stays whole.
            string(FIND "${text}" " " cut)
            if(cut LESS 1)
                break()
            endif()
        endif()
        string(SUBSTRING "${text}" 0 ${cut} line)
        string(APPEND entry "${prefix}${line}\n")
        math(EXPR cut "${cut} + 1")
        string(SUBSTRING "${text}" ${cut} -1 text)
        string(LENGTH "${text}" length)
        set(prefix "${continuation}")
    endwhile()
    string(APPEND entry "${prefix}${text}\n")
    set(${variable} "${entry}" PARENT_SCOPE)
endfunction()

file(READ "${METAINFO}" metainfo)
string(FIND "${metainfo}" "<releases>" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${METAINFO} lists no releases")
endif()
string(SUBSTRING "${metainfo}" ${start} -1 rest)

set(changelog "")
set(newest "")
while(TRUE)
    string(FIND "${rest}" "</release>" end)
    if(end EQUAL -1)
        break()
    endif()
    string(SUBSTRING "${rest}" 0 ${end} release)
    math(EXPR end "${end} + 10")
    string(SUBSTRING "${rest}" ${end} -1 rest)

    if(NOT release MATCHES "<release [^>]*version=\"([^\"]+)\"")
        message(FATAL_ERROR "a release in ${METAINFO} has no version")
    endif()
    set(version "${CMAKE_MATCH_1}")
    if(NOT release MATCHES "<release [^>]*date=\"([0-9]+-[0-9]+-[0-9]+)\"")
        message(FATAL_ERROR "release ${version} in ${METAINFO} has no date")
    endif()
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1}"
                    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE date_failed)
    if(date_failed)
        message(FATAL_ERROR "release ${version} in ${METAINFO}: not a date: ${CMAKE_MATCH_1}")
    endif()
    if(newest STREQUAL "")
        set(newest "${version}")
    endif()

    # Paragraphs and list items of plain text; anything else inside them
    # would be lost, so it stops the build instead. A semicolon would split
    # CMake's list of them, so it waits behind a stand-in meanwhile.
    string(REPLACE ";" "${semicolon}" release "${release}")
    string(REGEX MATCHALL "<(p|li)>[^<]*</(p|li)>" notes "${release}")
    string(REGEX MATCHALL "<(p|li)>" opened "${release}")
    list(LENGTH notes note_count)
    list(LENGTH opened opened_count)
    if(NOT note_count EQUAL opened_count OR note_count EQUAL 0)
        message(FATAL_ERROR "release ${version} in ${METAINFO}: its notes must be plain <p> or <li> text")
    endif()

    string(APPEND changelog "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    foreach(note IN LISTS notes)
        string(REGEX REPLACE "^<(p|li)>|</(p|li)>$" "" note "${note}")
        string(REGEX REPLACE "[ \t\r\n]+" " " note "${note}")
        string(STRIP "${note}" note)
        string(REPLACE "${semicolon}" ";" note "${note}")
        string(REPLACE "&lt;" "<" note "${note}")
        string(REPLACE "&gt;" ">" note "${note}")
        string(REPLACE "&quot;" "\"" note "${note}")
        string(REPLACE "&apos;" "'" note "${note}")
        string(REPLACE "&amp;" "&" note "${note}")
        append_bullet(changelog "${note}")
    endforeach()
    string(APPEND changelog "\n -- ${MAINTAINER}  ${date}\n\n")
endwhile()

if(NOT newest STREQUAL VERSION)
    message(FATAL_ERROR "the newest release in ${METAINFO} is '${newest}', but this is version ${VERSION}")
endif()
string(STRIP "${changelog}" changelog)
file(WRITE "${OUTPUT}" "${changelog}\n")
