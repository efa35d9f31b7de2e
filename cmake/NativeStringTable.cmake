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
