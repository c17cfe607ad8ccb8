# How a module the plug-in container loads is built, in this tree and in the
# installed CMake package alike.

# <name>.so with no lib prefix (the container finds a plug-in by its url as
# the file name's start), hidden symbols (a plug-in with default visibility
# exports unique symbols and can never be unloaded), and moc run over the
# sources for the plug-in metadata of Q_PLUGIN_METADATA.
function(canopy_module_properties target)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    AUTOMOC ON)
endfunction()

# A plug-in module linked with the core library, the SDK and Qt's widgets.
# Its Qt metadata records the SDK version it is built against
# (CANOPY_SDK_VERSION: the key CanopySdkVersion, which moc's -M option adds
# to the metadata of Q_PLUGIN_METADATA), so that a core of another major
# version refuses it before its library is loaded.
function(canopy_plugin_module name)
  add_library(${name} MODULE ${ARGN})
  canopy_module_properties(${name})
  target_link_libraries(${name} PRIVATE Canopy::core Canopy::sdk Qt::Widgets)
  if(NOT CANOPY_SDK_VERSION)
    message(FATAL_ERROR "canopy_plugin_module(${name}): CANOPY_SDK_VERSION is not set")
  endif()
  set_property(TARGET ${name} APPEND PROPERTY AUTOMOC_MOC_OPTIONS "-MCanopySdkVersion=${CANOPY_SDK_VERSION}")
endfunction()
