#include "pictures.hpp"
#include <iostream>
#include <string>

// Draws every picture of the game into the Files/ folder named on the command line:
//   asset_generator <FilesDir>
// The drawing is fixed: the same program always writes the same pictures.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: asset_generator <FilesDir>\n";
        return 2;
    }
    std::string files = argv[1];
    if (!files.empty() && files.back() != '/')
        files += '/';

    bool good = drawInterfacePictures(files);
    good = drawCharacterPictures(files) && good;
    good = drawItemPictures(files) && good;
    good = drawClassroom(files) && good;
    good = drawHallway(files) && good;
    good = drawLibrary(files) && good;
    good = drawCourtyard(files) && good;
    good = drawClockTower(files) && good;
    good = drawSchoolTileset(files) && good;
    return good ? 0 : 1;
}
