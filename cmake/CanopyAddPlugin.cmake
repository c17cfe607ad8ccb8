# canopy_add_plugin(NAME <name> SOURCES <file>... [LANG_DIR <dir>] [REGISTRY <file>])
#
# Builds the plug-in module <name>.so against the installed Canopy and
# installs it where the installed host looks for plug-ins, the application
# folder CANOPY_PLUGIN_DIR:
#   <name>.so                          the module, beside libcore.so
#   plugins/<name>/                    every file of LANG_DIR: the language
#                                      files <name>_<language>.lang and any
#                                      menu, toolbar or image files
#   config/plugins.d/<name>.xml        REGISTRY, the plug-in's registry entry
function(canopy_add_plugin)
  cmake_parse_arguments(P "" "NAME;LANG_DIR;REGISTRY" "SOURCES" ${ARGN})
  if(P_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "canopy_add_plugin: unknown arguments: ${P_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT P_NAME)
    message(FATAL_ERROR "canopy_add_plugin: NAME is missing")
  endif()
  if(NOT P_SOURCES)
    message(FATAL_ERROR "canopy_add_plugin(${P_NAME}): SOURCES is missing")
  endif()

  canopy_plugin_module(${P_NAME} ${P_SOURCES})
  # libcore.so and libsdk.so sit beside the installed module: its run path
  # is $ORIGIN, in the build folder too (the host has them loaded before
  # any plug-in). A build run path would name the prefix, padded with the
  # empty entries CMake keeps to rewrite it at install time, which the
  # loader reads as the current folder.
  set_target_properties(${P_NAME} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${P_NAME} LIBRARY DESTINATION "${CANOPY_PLUGIN_DIR}")

  if(P_LANG_DIR)
    _canopy_check_lang_dir(${P_NAME} "${P_LANG_DIR}")
    install(DIRECTORY "${P_LANG_DIR}/" DESTINATION "${CANOPY_PLUGIN_DIR}/plugins/${P_NAME}")
  endif()

  if(P_REGISTRY)
    get_filename_component(registry "${P_REGISTRY}" ABSOLUTE)
    if(NOT EXISTS "${registry}")
      message(FATAL_ERROR "canopy_add_plugin(${P_NAME}): no registry file ${registry}")
    endif()
    # Named after the plug-in, so that two plug-ins never overwrite each
    # other's entry; the container reads the folder in file-name order.
    install(FILES "${registry}" DESTINATION "${CANOPY_PLUGIN_DIR}/config/plugins.d" RENAME "${P_NAME}.xml")
  endif()
endfunction()

# Change::tr reads plugins/<name>/<name>_<language>.lang: a folder without
# such a file gives the plug-in no texts, a differently named file is never
# read.
function(_canopy_check_lang_dir name dir)
  get_filename_component(dir "${dir}" ABSOLUTE)
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "canopy_add_plugin(${name}): LANG_DIR ${dir} is not a folder")
  endif()
  file(GLOB langs RELATIVE "${dir}" "${dir}/*.lang")
  set(found FALSE)
  foreach(lang IN LISTS langs)
    if(lang MATCHES "^${name}_.+\\.lang$")
      set(found TRUE)
    else()
      message(WARNING "canopy_add_plugin(${name}): ${dir}/${lang} is never read: "
                      "language files are named ${name}_<language>.lang")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "canopy_add_plugin(${name}): ${dir} holds no language file ${name}_<language>.lang")
  endif()
endfunction()
