# The unit tests that run under Wine (scripts/windows/unit_tests.sh): those of the
# seams the game stands on (files, saves, data readers) and of the game state. The
# program and OpenAL32.dll go to build/windows/unit-tests/; the tests read the game
# folder's Files/ (QP_GAME_DIR). Not part of `all`: built by name.
find_package(GTest REQUIRED)
file(GLOB QP_WIN_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/unit/base/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/unit/save/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/unit/state/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
# The integer readers' table holds the content checker's reading of source text to the game's.
list(APPEND QP_WIN_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tools/content_checker/source_text.cpp
                                ${CMAKE_SOURCE_DIR}/tools/content_checker/finding_report.cpp)
add_executable(unit_tests EXCLUDE_FROM_ALL ${QP_WIN_TEST_SOURCES})
target_include_directories(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools/content_checker)
target_link_libraries(unit_tests PRIVATE quorvin_game GTest::gtest GTest::gtest_main)
target_link_directories(unit_tests PRIVATE ${QP_LINK_NAMES})
target_compile_definitions(unit_tests PRIVATE QP_GAME_DIR="${QP_GAME_DIR}")
# GoogleTest's headers come from the dependencies' folder, which the game names as an
# include folder of its own (for OpenAL), not as a system one: their macros' "else"
# would warn in every test.
target_compile_options(unit_tests PRIVATE ${QP_WARNINGS} -Wno-dangling-else)
add_dependencies(unit_tests quorvin-pendulator)
set(QP_WIN_TEST_DIR ${CMAKE_BINARY_DIR}/unit-tests)
add_custom_command(TARGET unit_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QP_WIN_TEST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:unit_tests> ${QP_OPENAL_DLL} ${QP_WIN_TEST_DIR})
