#pragma once
#include <string>

// The groups of pictures the generator draws. Each takes the game's Files/
// folder (ending in '/') and returns false when a picture could not be written
// or a room's grid disagrees with its picture.
bool drawInterfacePictures(const std::string& files);
bool drawCharacterPictures(const std::string& files);
bool drawItemPictures(const std::string& files);
bool drawClassroom(const std::string& files);
bool drawHallway(const std::string& files);
bool drawLibrary(const std::string& files);
bool drawCourtyard(const std::string& files);
bool drawClockTower(const std::string& files);
// The tileset for rooms made in Tiled: Files/tiles/school_tiles.png and its .tsx.
bool drawSchoolTileset(const std::string& files);
