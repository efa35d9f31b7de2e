# What the native builds (fuzz/, bench/engine/) take of the toolkit: its Windows-free sources
# with the portable halves of the system-dependent ones, and its messages compiled in.

# The toolkit's sources that build natively, under root.
function(native_toolkit_sources root out)
  set(${out}
    ${root}/toolkit/System.cpp
    ${root}/toolkit/SysUtils.cpp
    ${root}/toolkit/SysUtils_portable.cpp
    ${root}/toolkit/Classes.cpp
    ${root}/toolkit/TypInfo.cpp
    ${root}/toolkit/Consts.cpp
    ${root}/toolkit/ResString_portable.cpp
    ${root}/toolkit/FileSys.cpp
    ${root}/toolkit/FileSys_portable.cpp
    PARENT_SCOPE)
endfunction()

# The native builds' string table: native programs have no resources, so the toolkit's
# messages are compiled in from a generated list of {number, "text"} lines, one per entry of
# toolkit/Consts.rc, whose doubled quotes become escaped ones. The list is made anew whenever
# Consts.rc changes.
function(write_native_string_table root output)
  file(STRINGS ${root}/toolkit/Consts.rc RC_LINES REGEX "^[ \t]*[0-9]+[ \t]+\"")
  set(TABLE_TEXT "")
  foreach(line IN LISTS RC_LINES)
    string(REGEX REPLACE "^[ \t]*([0-9]+)[ \t]+\"(.*)\"[ \t]*$" "\\1;\\2" parts "${line}")
    list(GET parts 0 number)
    list(GET parts 1 text)
    string(REPLACE "\"\"" "\\\"" text "${text}")
    string(APPEND TABLE_TEXT "    {${number}, \"${text}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${TABLE_TEXT}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root}/toolkit/Consts.rc)
endfunction()
