# Embeds every file under a folder as a compressed GResource bundle, so the
# shell serves the page from memory. Adding a file to the folder is enough.
# A sub-folder holding a join-order.txt is a script kept as several source
# files: it is served as one script of the folder's name plus ".js", joined in
# that list's order by tools/page-scripts.js, and its sources are not served.
function(quillbrook_page_resources out_var root prefix name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${root}" "${root}/*")
  file(GLOB_RECURSE orders CONFIGURE_DEPENDS RELATIVE "${root}" "${root}/*/join-order.txt")
  set(joined_dir "${CMAKE_BINARY_DIR}/generated/${name}_joined")
  set(joined_outputs "")
  foreach(order IN LISTS orders)
    get_filename_component(folder "${order}" DIRECTORY)
    set(sources "")
    foreach(f IN LISTS files)
      if(f MATCHES "^${folder}/")
        list(APPEND sources "${root}/${f}")
      endif()
    endforeach()
    list(FILTER files EXCLUDE REGEX "^${folder}/")
    list(APPEND files "${folder}.js")
    if(NOT NODE_PROGRAM)
      find_program(NODE_PROGRAM node REQUIRED)
    endif()
    add_custom_command(
      OUTPUT "${joined_dir}/${folder}.js"
      COMMAND "${NODE_PROGRAM}" "${CMAKE_SOURCE_DIR}/tools/page-scripts.js" "${root}" "${folder}.js"
              "${joined_dir}/${folder}.js"
      DEPENDS ${sources} "${CMAKE_SOURCE_DIR}/tools/page-scripts.js"
      VERBATIM)
    list(APPEND joined_outputs "${joined_dir}/${folder}.js")
  endforeach()
  list(SORT files)
  set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"${prefix}\">\n")
  set(deps "")
  foreach(f IN LISTS files)
    string(REPLACE "&" "&amp;" escaped "${f}")
    string(APPEND xml "    <file compressed=\"true\">${escaped}</file>\n")
    if(EXISTS "${root}/${f}")
      list(APPEND deps "${root}/${f}")
    endif()
  endforeach()
  string(APPEND xml "  </gresource>\n</gresources>\n")
  set(xml_path "${CMAKE_BINARY_DIR}/generated/${name}.gresource.xml")
  file(CONFIGURE OUTPUT "${xml_path}" CONTENT "${xml}" @ONLY)
  set(c_path "${CMAKE_BINARY_DIR}/generated/${name}_resources.c")
  # Joined scripts are found in the second source folder.
  add_custom_command(
    OUTPUT "${c_path}"
    COMMAND "${GLIB_COMPILE_RESOURCES}" --target=${c_path} --sourcedir=${root} --sourcedir=${joined_dir}
            --generate-source --manual-register --c-name=${name} "${xml_path}"
    DEPENDS "${xml_path}" ${deps} ${joined_outputs}
    VERBATIM)
  set(${out_var} "${c_path}" PARENT_SCOPE)
endfunction()
