# The layers' libraries. Included by CMakeLists.txt once KALDIMO_LAYERS and
# KALDIMO6_LAYERS are set; the table itself, one kaldimo_layer call a layer,
# stays there.
#
# kaldimo_layer(<name> [USES <layer>...] [LIBS <library>...])
#   The layer's library kaldimo_<name> from src/<name>/**.cpp, linked with
#   the layers it USES (each must come before it in KALDIMO_LAYERS) and the
#   LIBS; and kaldimo6_<name> as well, with KALDIMO_REAL48 defined, when the
#   layer is in KALDIMO6_LAYERS.
# kaldimo_layer_option(<name> <command> <argument>...)
#   A target_* command made on kaldimo_<name> and on its twin alike.
# kaldimo_layer_inside(<target> <layer>)
#   Lets <target> include the layer's src/<layer>/internal/ headers.

function(kaldimo_layer name)
  kaldimo_layer_build(kaldimo ${name} ${ARGN})
  if(KALDIMO_REAL48 AND name IN_LIST KALDIMO6_LAYERS)
    kaldimo_layer_build(kaldimo6 ${name} ${ARGN})
    target_compile_definitions(kaldimo6_${name} ${KALDIMO_LAYER_SCOPE} KALDIMO_REAL48=1)
  endif()
endfunction()

function(kaldimo_layer_option name how)
  foreach(prefix kaldimo kaldimo6)
    if(TARGET ${prefix}_${name})
      cmake_language(CALL ${how} ${prefix}_${name} ${ARGN})
    endif()
  endforeach()
endfunction()

# A layer's own headers in src/<layer>/internal/ refuse to compile unless
# KALDIMO_LAYER_<LAYER> is defined, which only the layer's sources and tests are.
function(kaldimo_layer_inside target name)
  string(TOUPPER ${name} upper)
  target_compile_definitions(${target} PRIVATE KALDIMO_LAYER_${upper}=1)
endfunction()

# The library of one build of a layer: prefix kaldimo, or kaldimo6 for the twin.
function(kaldimo_layer_build prefix name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LIBS")
  list(FIND KALDIMO_LAYERS ${name} self)
  if(self LESS 0)
    message(FATAL_ERROR "layer ${name} is not in KALDIMO_LAYERS")
  endif()
  set(deps)
  foreach(used ${arg_USES})
    list(FIND KALDIMO_LAYERS ${used} at)
    if(at LESS 0 OR NOT at LESS self)
      message(FATAL_ERROR "layer ${name} may not use ${used}: only layers below it")
    endif()
    list(APPEND deps ${prefix}_${used})
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(sources)
    add_library(${prefix}_${name} STATIC ${sources})
    target_include_directories(${prefix}_${name} PUBLIC ${root})
    kaldimo_layer_inside(${prefix}_${name} ${name})
    target_link_libraries(${prefix}_${name} PUBLIC ${deps} ${arg_LIBS})
    set(KALDIMO_LAYER_SCOPE PUBLIC PARENT_SCOPE)
  else()
    add_library(${prefix}_${name} INTERFACE)
    target_include_directories(${prefix}_${name} INTERFACE ${root})
    target_link_libraries(${prefix}_${name} INTERFACE ${deps} ${arg_LIBS})
    set(KALDIMO_LAYER_SCOPE INTERFACE PARENT_SCOPE)
  endif()
endfunction()
