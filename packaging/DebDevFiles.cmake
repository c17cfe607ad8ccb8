# Run by cpack -G DEB once it has installed the build into its staging
# folders (CPACK_PRE_BUILD_SCRIPTS), one per component: what a plug-in is
# built with goes from the default component's folder, canopy's, into
# canopy-dev's. The SDK is told by where it is installed, so the install
# rules need no component of their own and cmake --install stays one tree:
# the headers, the CMake package, the pkg-config file (the folders of
# CPACK_CANOPY_DEV_FOLDERS) and the libraries' unversioned links (each
# lib*.so link of the application folder CPACK_CANOPY_APP_DIR).
set(from "${CPACK_TEMPORARY_DIRECTORY}/Unspecified${CPACK_PACKAGING_INSTALL_PREFIX}")
set(to "${CPACK_TEMPORARY_DIRECTORY}/dev${CPACK_PACKAGING_INSTALL_PREFIX}")

function(move path)
  get_filename_component(parent "${to}/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(RENAME "${from}/${path}" "${to}/${path}")
endfunction()

foreach(folder IN LISTS CPACK_CANOPY_DEV_FOLDERS)
  if(EXISTS "${from}/${folder}")
    move("${folder}")
  endif()
endforeach()
file(GLOB links LIST_DIRECTORIES false RELATIVE "${from}" "${from}/${CPACK_CANOPY_APP_DIR}/lib*.so")
foreach(link IN LISTS links)
  if(IS_SYMLINK "${from}/${link}")
    move("${link}")
  endif()
endforeach()
