#pragma once
#include <string>

// The variables the game itself writes into a save, beside those the story
// sets. Content may read them; the content checker counts them as written.
namespace GameVariables {
inline const std::string saveName = "save_name";            // text: the save's own name
inline const std::string currentRoom = "current_room";      // text: the room the player is in
inline const std::string playerX = "current_player_x";      // number: hundredths of a cell
inline const std::string playerY = "current_player_y";
inline const std::string playerFacing = "current_player_rot";  // number: 0..3 (see Player)
// Number: 1 when the player's place comes from the variables above (a new
// game or a loaded save) rather than from the door just walked through.
inline const std::string coordsFromSave = "coords_from_save";

// All of the above, for whoever needs to tell them from the story's own.
inline const std::string all[] = {saveName, currentRoom, playerX, playerY, playerFacing, coordsFromSave};
}
