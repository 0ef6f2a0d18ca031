#pragma once
#include <string>

// The groups of pictures the generator draws. Each draws into the folder
// `into` (ending in '/'), laid out as the game's Files/ folder, and returns
// false when a picture could not be written. The rooms are painted over the
// grids of the room files in `files` (the game's Files/ folder, ending in '/'),
// read as the game reads them.
bool drawInterfacePictures(const std::string& into);
bool drawCharacterPictures(const std::string& into);
bool drawItemPictures(const std::string& into);
bool drawClassroom(const std::string& files, const std::string& into);
bool drawHallway(const std::string& files, const std::string& into);
bool drawLibrary(const std::string& files, const std::string& into);
bool drawCourtyard(const std::string& files, const std::string& into);
bool drawClockTower(const std::string& files, const std::string& into);
// The tileset for rooms made in Tiled: tiles/school_tiles.png and its .tsx.
bool drawSchoolTileset(const std::string& into);
