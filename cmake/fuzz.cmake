# The libFuzzer targets. Included by CMakeLists.txt inside if(KALDIMO_FUZZ),
# after the layers: it refuses a compiler other than clang, instruments every
# layer and both programs for coverage and the sanitizers, and adds the
# target `fuzzers` (all fuzz targets, without the programs).
#
# kaldimo_fuzz_target(<name> LAYERS <layer>... [TWIN])
#   The target <name> from fuzz/<name>.cpp, linked with the LAYERS; with
#   TWIN also fuzz6_<stem> (<name> less its "_fuzz") on the 6-byte layers,
#   when KALDIMO_REAL48 is on.
# kaldimo_fuzz_others()
#   Every fuzz/*.cpp not named by a kaldimo_fuzz_target call, linked with
#   app and without a twin.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KALDIMO_FUZZ needs clang++ (libFuzzer)")
endif()
set(kaldimo_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                       -fno-omit-frame-pointer)
foreach(prefix kaldimo kaldimo6)
  foreach(layer ${KALDIMO_LAYERS})
    if(TARGET ${prefix}_${layer})
      get_target_property(kind ${prefix}_${layer} TYPE)
      if(kind STREQUAL "STATIC_LIBRARY")
        target_compile_options(${prefix}_${layer} PRIVATE ${kaldimo_fuzz_flags})
      endif()
    endif()
  endforeach()
endforeach()
foreach(program kaldimo kaldimo6)
  if(TARGET ${program})
    target_compile_options(${program} PRIVATE ${kaldimo_fuzz_flags})
    target_link_options(${program} PRIVATE -fsanitize=address,undefined)
  endif()
endforeach()
# The comparisons of the loops run for every key outside the program's own
# choices are not traced: the sheet's integrity check (after every command,
# and it always passes), the table's snapshot (around every command, for
# the undo history), the screen buffer's copying of texts and blanks, and
# the key-session target's guard reading the screen. What they compare
# says nothing about the session's paths, and tracing it took nearly a third
# of the key-session target's time. Their edges are still counted, the check
# still runs in full and AddressSanitizer still checks their reads.
# The check and the snapshot, fixed loops over the sheet's fixed arrays,
# also go without the undefined-behaviour checks (a twentieth of the
# target's time); the screen buffer keeps them for its clipping arithmetic.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/sheet/integrity.cpp
                            ${CMAKE_SOURCE_DIR}/src/sheet/contents_snapshot.cpp
                            PROPERTIES COMPILE_OPTIONS
                            "-fno-sanitize-coverage=trace-cmp;-fno-sanitize=undefined")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/text_screen.cpp
                            ${CMAKE_SOURCE_DIR}/fuzz/keys_fuzz.cpp
                            PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
add_custom_target(fuzzers)

function(kaldimo_fuzzer target source)
  add_executable(${target} ${source})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined
                                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)  # support/
  target_compile_definitions(${target} PRIVATE KALDIMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${target})
endfunction()

function(kaldimo_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TWIN" "" "LAYERS")
  set(source ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  list(TRANSFORM arg_LAYERS PREPEND kaldimo_ OUTPUT_VARIABLE libraries)
  kaldimo_fuzzer(${name} ${source} ${libraries})
  if(arg_TWIN AND KALDIMO_REAL48)
    string(REGEX REPLACE "_fuzz$" "" stem ${name})
    list(TRANSFORM arg_LAYERS PREPEND kaldimo6_ OUTPUT_VARIABLE libraries)
    kaldimo_fuzzer(fuzz6_${stem} ${source} ${libraries})
  endif()
endfunction()

function(kaldimo_fuzz_others)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    if(NOT TARGET ${name})
      kaldimo_fuzz_target(${name} LAYERS app)
    endif()
  endforeach()
endfunction()
