#include "state/item_type.hpp"

#include "base/asset_files.hpp"

ItemType::ItemType(const std::string& name, PictureLoading pictures) : typeName(name)
{
    // Types have no fall-back picture: no screen draws them.
    if (pictures == PictureLoading::Load)
        AssetFiles::loadTexture(picture.make(), "Files/items/" + typeName + ".png");
}

void ItemType::onSlotFilled(std::int32_t) {}

void ItemType::onUse(std::int32_t, std::int32_t) {}

void ItemType::onSlotCleared(std::int32_t) {}
