# Embeds every file under a folder as a compressed GResource bundle, so the
# shell serves the page from memory. Adding a file to the folder is enough.
function(quillbrook_page_resources out_var root prefix name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${root}" "${root}/*")
  list(SORT files)
  set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"${prefix}\">\n")
  set(deps "")
  foreach(f IN LISTS files)
    string(REPLACE "&" "&amp;" escaped "${f}")
    string(APPEND xml "    <file compressed=\"true\">${escaped}</file>\n")
    list(APPEND deps "${root}/${f}")
  endforeach()
  string(APPEND xml "  </gresource>\n</gresources>\n")
  set(xml_path "${CMAKE_BINARY_DIR}/generated/${name}.gresource.xml")
  file(CONFIGURE OUTPUT "${xml_path}" CONTENT "${xml}" @ONLY)
  set(c_path "${CMAKE_BINARY_DIR}/generated/${name}_resources.c")
  add_custom_command(
    OUTPUT "${c_path}"
    COMMAND "${GLIB_COMPILE_RESOURCES}" --target=${c_path} --sourcedir=${root}
            --generate-source --manual-register --c-name=${name} "${xml_path}"
    DEPENDS "${xml_path}" ${deps}
    VERBATIM)
  set(${out_var} "${c_path}" PARENT_SCOPE)
endfunction()
