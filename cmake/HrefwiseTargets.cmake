# Helpers that give every folder the same shape of targets.
#
#   hrefwise_engine_library(<name> SOURCES ... [DEPS ...])
#       A static library of plain C++ (standard library only). The build fails when one
#       of its files includes a Qt or platform header.
#   hrefwise_page_library(<name> SOURCES ... [DEPS ...])
#       A static library over the platform layer (only built with Qt).
#   hrefwise_folder_test(<name> SOURCES ... [POSIX_SOURCES ...] [WINDOWS_SOURCES ...] [DEPS ...]
#                        [LABELS ...] [GUI])
#       One test program per folder, registered as one CTest entry. GUI tests run with
#       the offscreen Qt platform, or under Wine on a virtual display (label `window`),
#       and are skipped without a backend. POSIX_SOURCES are the test
#       files that need what only a POSIX system has (symbolic links, owners and
#       permission bits, fork, signals, terminals): a Windows build leaves them out;
#       WINDOWS_SOURCES test what only Windows has (the registry) and only it builds.
#       WINDOWS_SKIP names GoogleTest tests (patterns) that a Windows run leaves out; each
#       list says beside it why.
#       Entries that run programs through a shell or a terminal carry the label `posix`
#       (LABELS posix), so that a run can leave them out with `ctest -LE posix`; those
#       that exercise work shared between threads carry `tsan`, the set that a
#       ThreadSanitizer build (HREFWISE_TSAN) runs with `ctest -L tsan`.
#       Nothing is made when the build has no tests (HREFWISE_BUILD_TESTS=OFF).

set(HREFWISE_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckEngineIncludes.cmake)

function(hrefwise_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set(sources "")
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    list(APPEND sources ${abs})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${abs})
    if(EXISTS ${header})
      list(APPEND sources ${header})
    endif()
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.engine-check)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${sources}" -DSTAMP=${stamp} -P ${HREFWISE_CHECK_SCRIPT}
    DEPENDS ${sources} ${HREFWISE_CHECK_SCRIPT}
    COMMENT "Checking that ${name} stays free of Qt and the platform layer"
    VERBATIM)
  add_custom_target(${name}_engine_check DEPENDS ${stamp})
  add_dependencies(${name} ${name}_engine_check)
endfunction()

function(hrefwise_page_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(hrefwise_folder_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;POSIX_SOURCES;WINDOWS_SOURCES;WINDOWS_SKIP;DEPS;LABELS"
    ${ARGN})
  if(NOT HREFWISE_BUILD_TESTS)
    return()
  endif()
  set(sources ${ARG_SOURCES})
  if(WIN32)
    list(APPEND sources ${ARG_WINDOWS_SOURCES})
  else()
    list(APPEND sources ${ARG_POSIX_SOURCES})
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(arguments "")
  if(WIN32 AND ARG_WINDOWS_SKIP)
    list(JOIN ARG_WINDOWS_SKIP ":" skipped)
    set(arguments "--gtest_filter=-${skipped}")
  endif()
  add_test(NAME ${name} COMMAND ${name} ${arguments})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_GUI AND WIN32)
    # Under Wine the window tests draw on the run's virtual display (scripts/test-windows),
    # where a window of one takes the front from another's: one at a time, with every
    # other entry that holds `display`.
    set_property(TEST ${name} APPEND PROPERTY LABELS window)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
  set(environment "")
  if(ARG_GUI)
    list(APPEND environment "QT_QPA_PLATFORM=offscreen"
                            "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}-config")
  endif()
  if(HREFWISE_TSAN_ENVIRONMENT)
    list(APPEND environment "${HREFWISE_TSAN_ENVIRONMENT}")
  endif()
  if(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()

# Places a program in its program folder (build/Hrefwise or build/Reverto) and installs
# it in the same shape under <prefix>/lib/hrefwise, with a link in <prefix>/bin.
function(hrefwise_program target folder)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
  install(TARGETS ${target} RUNTIME DESTINATION ${HREFWISE_INSTALL_DIR}/${folder})
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    file(CREATE_LINK \"../${HREFWISE_INSTALL_DIR}/${folder}/${output_name}\" \"\${bindir}/${output_name}\" SYMBOLIC)
  ")
endfunction()
