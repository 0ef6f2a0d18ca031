# The Windows program: a GUI program (no console window) whose WinMain, from
# SFML's sfml-main, calls main. Its game folder holds the program, OpenAL32.dll
# beside it and a copy of the Files/ folder that a Linux build made
# (QP_LINUX_GAME_FILES, its build/<type>/game/Files), saves left out.
find_package(SFML 2.5 COMPONENTS main REQUIRED)
# The game includes <AL/alc.h>: the folder above OpenAL's own.
get_filename_component(QP_OPENAL_INCLUDE_PARENT ${OPENAL_INCLUDE_DIR} DIRECTORY)
target_include_directories(quorvin_game PUBLIC ${QP_OPENAL_INCLUDE_PARENT})
set_target_properties(quorvin-pendulator PROPERTIES WIN32_EXECUTABLE TRUE)
# SFML asks for "OpenGL32", as Windows spells it; MinGW-w64 names the import
# library libopengl32.a, which a case-sensitive disk does not find under that name.
find_library(QP_MINGW_OPENGL NAMES opengl32 REQUIRED)
set(QP_LINK_NAMES ${CMAKE_BINARY_DIR}/link-names)
file(MAKE_DIRECTORY ${QP_LINK_NAMES})
file(CREATE_LINK ${QP_MINGW_OPENGL} ${QP_LINK_NAMES}/libOpenGL32.a SYMBOLIC)
target_link_directories(quorvin-pendulator PRIVATE ${QP_LINK_NAMES})
target_link_libraries(quorvin-pendulator PRIVATE sfml-main)

set(QP_GAME_DIR ${CMAKE_BINARY_DIR}/game)
if(NOT QP_LINUX_GAME_FILES OR NOT EXISTS ${QP_LINUX_GAME_FILES}/other)
  message(FATAL_ERROR "QP_LINUX_GAME_FILES must name a Linux build's game/Files folder")
endif()
get_filename_component(QP_OPENAL_DIR ${OPENAL_LIBRARY} DIRECTORY)
find_file(QP_OPENAL_DLL NAMES OpenAL32.dll PATHS ${QP_OPENAL_DIR}/../bin NO_DEFAULT_PATH)
if(NOT QP_OPENAL_DLL)
  message(FATAL_ERROR "OpenAL32.dll not found beside ${OPENAL_LIBRARY}")
endif()
add_custom_command(TARGET quorvin-pendulator POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QP_GAME_DIR}/Files/saves
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorvin-pendulator> ${QP_OPENAL_DLL} ${QP_GAME_DIR}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/windows/copy_game_files.sh ${QP_LINUX_GAME_FILES} ${QP_GAME_DIR}/Files)
