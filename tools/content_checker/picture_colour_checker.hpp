#pragma once
#include "finding_report.hpp"

#include <string>

// Checks that every picture of the Files folder (the saves' thumbnails aside:
// they are screenshots) keeps to the game's palette (palette.hpp). A pixel is
// in the palette when it is fully see-through (whatever colour it carries) or
// fully opaque in one of the palette's colours: the game's pictures are drawn
// without antialiasing and without half see-through pixels. A picture with
// other pixels is warned about once, naming its first such pixel and how many
// there are; a picture that cannot be read is an error.
void checkPictureColours(const std::string& filesDir, FindingReport& report);
