# The test programs and the layering checks. Included by CMakeLists.txt
# inside if(KALDIMO_TESTS), after GoogleTest; the calls that make them stay
# there.
#
# kaldimo_tests(<layer> [LIBS <library>...])
#   test_<layer> from tests/<layer>/**.cpp, linked with the LIBS (the layer's
#   library: a layer's tests build without the layers above it); and
#   test6_<layer> on the 6-byte twin, its cases named "Real48/...", when the
#   layer is in KALDIMO6_LAYERS.
# kaldimo_test_program(<target> <dir> [LIBS <library>...] [PREFIX <prefix>]
#                      [SKIP <case pattern>...])
#   One test program from tests/<dir>/**.cpp; SKIP leaves out the cases
#   whose full names match a pattern (GoogleTest's * and ?).
# kaldimo_layering_check(<layer> <own header> <header> [<refusal>])
#   The test Layering.<layer>.CannotInclude.<header>: a source of <layer>
#   that includes one of its own headers and then <header> must fail to
#   build, with <refusal> in the compiler's words (by default: <header> not
#   found, as for a layer <layer> does not use).

function(kaldimo_tests dir)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS")
  kaldimo_test_program(test_${dir} ${dir} LIBS ${arg_LIBS})
  if(KALDIMO_REAL48 AND dir IN_LIST KALDIMO6_LAYERS)
    kaldimo_test_program(test6_${dir} ${dir} LIBS kaldimo6_${dir} PREFIX "Real48/")
  endif()
endfunction()

function(kaldimo_test_program target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PREFIX" "LIBS;SKIP")
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE KALDIMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  kaldimo_layer_inside(${target} ${dir})
  set(filter)
  if(arg_SKIP)
    list(JOIN arg_SKIP ":" skipped)
    set(filter TEST_FILTER "-${skipped}")
  endif()
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       TEST_PREFIX "${arg_PREFIX}" ${filter})
endfunction()

function(kaldimo_layering_check layer own above)
  set(refusal "${ARGN}")
  if(NOT refusal)
    string(REPLACE "." "\\." refusal ${above})
    string(APPEND refusal "'?:? (No such file|file not found)")
  endif()
  string(MAKE_C_IDENTIFIER "${layer}_${above}" id)
  set(src ${CMAKE_BINARY_DIR}/layering/${id}.cpp)
  file(WRITE ${src} "#include \"${own}\"\n#include \"${above}\"\n")
  add_library(layering_${id} OBJECT EXCLUDE_FROM_ALL ${src})
  target_link_libraries(layering_${id} PRIVATE kaldimo_${layer})
  add_test(NAME Layering.${layer}.CannotInclude.${above}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layering_${id})
  set_tests_properties(Layering.${layer}.CannotInclude.${above} PROPERTIES
    PASS_REGULAR_EXPRESSION "${refusal}"
    RESOURCE_LOCK kaldimo_build_tree)  # one build in the tree at a time
endfunction()
