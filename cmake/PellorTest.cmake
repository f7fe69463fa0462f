# pellor_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# One GoogleTest executable; every TEST becomes its own CTest case.
function(pellor_add_test name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The discovered tests take their properties as one flat list, where a list of labels would
  # split into further property names and swallow the environment that keeps Qt offscreen; one
  # label "engine,e2e" still matches -L engine and -L e2e.
  string(REPLACE ";" "," labels "${ARG_LABELS}")
  # RESOURCE_LOCK <name>: tests that use something of the machine's that only one may hold at a
  # time (a program that keeps a fixed PID file) never run in parallel with each other.
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
endfunction()

# pellor_add_room_tests(<room> LIBS <targets...>): every *_test.cpp of the calling folder
# goes into one executable named <room>_tests.
function(pellor_add_room_tests room)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(sources)
    pellor_add_test(${room}_tests SOURCES ${sources} LIBS ${ARG_LIBS} LABELS ${room})
  endif()
endfunction()
