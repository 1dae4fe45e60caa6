# Turns text files (scripts the program hands to other programs) into headers
# holding each file's text as a string constant, regenerated at build time
# whenever the file changes.
#
# quillbrook_text_resources(out_var root file...) makes, for root/dir/name.ext,
# the header generated/text/dir/name.ext.h declaring
#   qb::text::<dir>_<name>_<ext>  (a std::string_view, every other character
#   of the relative path turned into "_").
# The same file run with `cmake -P` writes one header (see the end of this file).

set(QB_TEXT_RESOURCES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(quillbrook_text_resources out_var root)
  set(headers "")
  foreach(input IN LISTS ARGN)
    file(RELATIVE_PATH relative "${root}" "${input}")
    string(MAKE_C_IDENTIFIER "${relative}" symbol)
    set(header "${CMAKE_BINARY_DIR}/generated/text/${relative}.h")
    add_custom_command(
      OUTPUT "${header}"
      COMMAND "${CMAKE_COMMAND}" "-DTEXT_INPUT=${input}" "-DTEXT_OUTPUT=${header}"
              "-DTEXT_SYMBOL=${symbol}" "-DTEXT_NAME=${relative}"
              -P "${QB_TEXT_RESOURCES_SCRIPT}"
      DEPENDS "${input}" "${QB_TEXT_RESOURCES_SCRIPT}"
      COMMENT "Embedding ${relative}"
      VERBATIM)
    list(APPEND headers "${header}")
  endforeach()
  set(${out_var} "${headers}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TEXT_INPUT)
  file(READ "${TEXT_INPUT}" text)
  # A raw string literal ends at )<delimiter>"; pick a delimiter the text never holds.
  set(delimiter "qbtext")
  set(attempt 0)
  string(FIND "${text}" ")${delimiter}\"" found)
  while(NOT found EQUAL -1)
    math(EXPR attempt "${attempt} + 1")
    set(delimiter "qbtext${attempt}")
    string(FIND "${text}" ")${delimiter}\"" found)
  endwhile()
  string(CONCAT header
    "#pragma once\n"
    "// Generated from ${TEXT_NAME} at build time; edit that file instead.\n"
    "#include <string_view>\n"
    "namespace qb::text {\n"
    "inline constexpr std::string_view ${TEXT_SYMBOL} = R\"${delimiter}(" "${text}" ")${delimiter}\";\n"
    "}  // namespace qb::text\n")
  file(WRITE "${TEXT_OUTPUT}" "${header}")
endif()
