// The map converter (tools/tiled_converter): a TMX of any content is read, its
// layers decoded and its objects turned into a room's records, as far as the
// map allows; nothing is written. External tilesets and pictures are looked up
// in the empty working folder, so maps with an embedded tileset go deepest.
#include "fuzz_support.hpp"

#include "map_error.hpp"
#include "room_builder.hpp"
#include "tiled_map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    TiledMap map;
    RoomBuilder builder(map);
    MapError error;
    const bool built = map.read(fuzz::text(data, size), "fuzz.tmx", error) && builder.build(error);
    if (built)
        builder.paint(error);
    // A refused map always says why.
    if (!built && error.empty())
        __builtin_trap();
    return 0;
}
