# The Qt the tree builds with. CANOPY_QT chooses the major version; every
# other build file names Qt's versionless targets (Qt::Core, Qt::Widgets,
# ...), which both versions define, and finds further modules with
# canopy_find_qt().
#   CANOPY_QT           5 or 6
#   CANOPY_QT_VERSION   the oldest release of it the tree builds with
#   CANOPY_QT_PACKAGE   the CMake package: Qt5 or Qt6
#   CANOPY_QT_DEB_LIBRARIES  Debian packages of its core and widgets
#                       libraries, which the program's package depends on
#   CANOPY_QT_DEB_RECOMMENDS what the program opens rather than links: the
#                       extra styles (Qt 5 only; Qt 6 has none) and Qt's
#                       own translations
set(CANOPY_QT 5 CACHE STRING "Qt major version to build with: 5 or 6")
set_property(CACHE CANOPY_QT PROPERTY STRINGS 5 6)
if(CANOPY_QT STREQUAL "5")
  set(CANOPY_QT_VERSION 5.15)
  set(CANOPY_QT_DEB_LIBRARIES libqt5core5a libqt5widgets5)
  set(CANOPY_QT_DEB_RECOMMENDS "qt5-style-plugins, qttranslations5-l10n")
elseif(CANOPY_QT STREQUAL "6")
  set(CANOPY_QT_VERSION 6.4)
  set(CANOPY_QT_DEB_LIBRARIES libqt6core6 libqt6widgets6)
  set(CANOPY_QT_DEB_RECOMMENDS "qt6-translations-l10n")
else()
  message(FATAL_ERROR "CANOPY_QT is \"${CANOPY_QT}\": choose 5 or 6 (cmake -DCANOPY_QT=6)")
endif()
set(CANOPY_QT_PACKAGE Qt${CANOPY_QT})

# canopy_find_qt(<component>...): those modules of the chosen Qt.
macro(canopy_find_qt)
  find_package(${CANOPY_QT_PACKAGE} ${CANOPY_QT_VERSION} REQUIRED COMPONENTS ${ARGN})
endmacro()

# A build folder keeps the Qt it was first configured with: its cache holds
# that Qt's packages and tools, so another version needs a folder of its own.
if(DEFINED CACHE{CANOPY_QT_CONFIGURED} AND NOT CANOPY_QT_CONFIGURED STREQUAL CANOPY_QT)
  message(FATAL_ERROR "${CMAKE_BINARY_DIR} is configured for Qt ${CANOPY_QT_CONFIGURED}, not Qt ${CANOPY_QT}: "
                      "use another build folder for Qt ${CANOPY_QT} (e.g. CANOPY_BUILD_DIR=build-qt${CANOPY_QT})")
endif()
set(CANOPY_QT_CONFIGURED ${CANOPY_QT} CACHE INTERNAL "The Qt major version this build folder is configured for")
