// room_preview <room id> <out.png> [--files <dir>] [--overlay]: draws a room
// as the game shows it, at its drawn scale, with its pictures placed, and
// optionally the collision shapes, action cells and passage exits over it.
// Needs a display (xvfb-run -a without one). Exit code 0 on success, 2 on failure.
#include "overlay_painter.hpp"
#include "preview_options.hpp"
#include "room_picture.hpp"
#include "world/room.hpp"

#include <iostream>

int main(int argc, char** argv)
{
    PreviewOptions options;
    std::string error;
    if (!parsePreviewOptions(argc, argv, options, error)) {
        std::cerr << "room_preview: " << error << "\n" << previewUsage;
        return 2;
    }
    const std::unique_ptr<PreviewRoom> preview = PreviewRoom::build(options, error);
    if (!preview || !drawRoomPicture(*preview, options, error)) {
        std::cerr << "room_preview: " << error << "\n";
        return 2;
    }
    const Room& room = preview->room();
    std::cout << options.outputPath << ": room " << options.roomId << ", " << room.width << " x " << room.height
              << " cells\n";
    if (options.overlay)
        std::cout << overlayLegend();
    return 0;
}
