# glyphtally_library(NAME SOURCES... DEPENDS targets... [PRIVATE_DEPENDS targets...]): DEPENDS
# are the libraries its headers expose to its users, PRIVATE_DEPENDS those only its sources use.
function(glyphtally_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# glyphtally_test([NAME] name SOURCES... DEPENDS targets...): one QtTest executable, run
# headless with a config home of its own so that no test sees the user's settings.
function(glyphtally_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "SOURCES;DEPENDS;LABELS" ${ARGN})
  set(name ${ARG_NAME})
  if(NOT name)
    list(GET ARG_UNPARSED_ARGUMENTS 0 name)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPENDS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set(config_home ${CMAKE_BINARY_DIR}/test-config/${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${config_home};GLYPHTALLY_SHARED=${CMAKE_SOURCE_DIR}/../shared;ASAN_OPTIONS=detect_leaks=0"
    LABELS "${ARG_LABELS}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
