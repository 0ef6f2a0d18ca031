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

# The program's icon as its resource: the game's icon, made by the Linux build in
# every size (Files/global/icon_<size>.png), packed into one .ico and compiled by
# windres with the resource script.
enable_language(RC)
find_program(QP_PYTHON3 NAMES python3 REQUIRED)
set(QP_ICON_PICTURES)
foreach(size 16 32 48 64 128 256)
  list(APPEND QP_ICON_PICTURES ${QP_LINUX_GAME_FILES}/global/icon_${size}.png)
endforeach()
set(QP_WINDOWS_ICON ${CMAKE_BINARY_DIR}/quorvin-pendulator.ico)
add_custom_command(OUTPUT ${QP_WINDOWS_ICON}
  COMMAND ${QP_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/windows/make_icon.py ${QP_WINDOWS_ICON} ${QP_ICON_PICTURES}
  DEPENDS ${QP_ICON_PICTURES} ${CMAKE_SOURCE_DIR}/scripts/windows/make_icon.py
  COMMENT "Packing the game's icon for Windows")
configure_file(${CMAKE_SOURCE_DIR}/scripts/windows/quorvin-pendulator.rc.in
               ${CMAKE_BINARY_DIR}/quorvin-pendulator.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/quorvin-pendulator.rc PROPERTIES OBJECT_DEPENDS ${QP_WINDOWS_ICON})
target_sources(quorvin-pendulator PRIVATE ${CMAKE_BINARY_DIR}/quorvin-pendulator.rc)
