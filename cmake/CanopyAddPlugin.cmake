# canopy_add_plugin(<name> SOURCES <file>... [LANG_DIR <dir>] [REGISTRY <file>])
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
  # The name comes first, as Qt's and KDE's functions take their target's,
  # or after NAME.
  set(args ${ARGN})
  set(name "")
  if(args)
    list(GET args 0 first)
    set(keywords NAME SOURCES LANG_DIR REGISTRY)
    list(FIND keywords "${first}" keyword)
    if(keyword EQUAL -1)
      set(name "${first}")
      list(REMOVE_AT args 0)
    endif()
  endif()
  cmake_parse_arguments(P "" "NAME;LANG_DIR;REGISTRY" "SOURCES" ${args})
  if(P_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "canopy_add_plugin: unknown arguments: ${P_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT name STREQUAL "" AND DEFINED P_NAME AND NOT name STREQUAL P_NAME)
    message(FATAL_ERROR "canopy_add_plugin(${name}): a second name, NAME ${P_NAME}")
  endif()
  if(NOT name STREQUAL "")
    set(P_NAME "${name}")
  endif()
  if(NOT P_NAME)
    message(FATAL_ERROR "canopy_add_plugin: the name is missing: canopy_add_plugin(<name> SOURCES ...)")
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
# read, and one for a language the installation does not offer is read only
# if that language is picked some other way.
function(_canopy_check_lang_dir name dir)
  get_filename_component(dir "${dir}" ABSOLUTE)
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "canopy_add_plugin(${name}): LANG_DIR ${dir} is not a folder")
  endif()
  _canopy_offered_languages("${CANOPY_PLUGIN_DIR}" offered)
  string(REPLACE ";" ", " shown "${offered}")
  file(GLOB langs RELATIVE "${dir}" "${dir}/*.lang")
  set(found FALSE)
  foreach(lang IN LISTS langs)
    if(lang MATCHES "^${name}_(.+)\\.lang$")
      set(found TRUE)
      list(FIND offered "${CMAKE_MATCH_1}" at)
      if(offered AND at EQUAL -1)
        message(WARNING "canopy_add_plugin(${name}): ${dir}/${lang} is for ${CMAKE_MATCH_1}, which the "
                        "installation in ${CANOPY_PLUGIN_DIR} does not offer: it offers ${shown}")
      endif()
    else()
      message(WARNING "canopy_add_plugin(${name}): ${dir}/${lang} is never read: "
                      "language files are named ${name}_<language>.lang")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "canopy_add_plugin(${name}): ${dir} holds no language file ${name}_<language>.lang")
  endif()
endfunction()

# The short codes of the languages an installation offers, as its start-up
# language decision reads them: each long name of the [language] group of
# SysConfig.dat, through the item elements of LangAreaForShort.xml that
# carry it (lang="German">de-de<). Empty for a folder with neither file,
# which is then not checked for them.
function(_canopy_offered_languages appdir out)
  set(codes "")
  if(EXISTS "${appdir}/SysConfig.dat" AND EXISTS "${appdir}/LangAreaForShort.xml")
    file(STRINGS "${appdir}/SysConfig.dat" lines)
    set(names "")
    set(in_group FALSE)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*\\[(.*)\\][ \t]*$")
        string(STRIP "${CMAKE_MATCH_1}" group)
        string(COMPARE EQUAL "${group}" language in_group)
      elseif(in_group AND line MATCHES "^[^=;#][^=]*=(.*)$")
        string(STRIP "${CMAKE_MATCH_1}" value)
        string(TOLOWER "${value}" value)
        list(APPEND names "${value}")
      endif()
    endforeach()
    file(READ "${appdir}/LangAreaForShort.xml" xml)
    string(REGEX MATCHALL "<item[ \t\r\n][^>]*>[^<]*</item>" items "${xml}")
    foreach(item IN LISTS items)
      if(item MATCHES "[ \t\r\n]lang[ \t]*=[ \t]*\"([^\"]*)\"")
        string(TOLOWER "${CMAKE_MATCH_1}" lang)
        list(FIND names "${lang}" at)
        if(NOT at EQUAL -1 AND item MATCHES ">([^<]*)</item>$")
          string(STRIP "${CMAKE_MATCH_1}" code)
          list(APPEND codes "${code}")
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES codes)
  endif()
  set(${out} "${codes}" PARENT_SCOPE)
endfunction()
