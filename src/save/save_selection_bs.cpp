/*
 * Builds the save screen's button column from the listed saves. The labels are the first
 * buttonCount save names, padded with "---". Buttons past the last save are disabled and greyed.
 * Moving onto a button or activating it is passed on to the owning scene.
 */
#include "save/save_selection_bs.hpp"

#include "save/save_list.hpp"
#include "save/save_selection_scene.hpp"

#include <algorithm>

namespace {
const sf::Color greyCaption(120, 120, 120, 255);
const std::string fillerLabel = "---";

std::vector<std::string> firstSaveNames()
{
    const std::vector<std::string>& names = saveList();
    // Caps the copy at the button count, so with 2 saves and 5 buttons the labels are two names
    // followed by three fillers.
    const std::size_t shown = std::min<std::size_t>(names.size(), SaveSelectionBS::buttonCount);
    std::vector<std::string> labels(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(shown));
    labels.resize(SaveSelectionBS::buttonCount, fillerLabel);
    return labels;
}
}

SaveSelectionBS::SaveSelectionBS(SaveSelectionScene* scene)
    : ButtonSet(firstSaveNames(), 50.f, 60.f, 300.f, 480.f, 0.25f), owner(scene)
{
    const std::size_t saves = saveList().size();
    // The base constructor highlighted button 0, so when there are no saves, that filler must lose
    // its highlight here too. updateLayout reapplies the changed offset and the unhighlighted row.
    for (std::size_t i = saves; i < buttons.size(); ++i) {
        Button& filler = buttons[i];
        filler.enabled = false;
        filler.label.setFillColor(greyCaption);
        filler.labelOffsetY = -10.f;
        filler.highlighted = 0;
        filler.updateLayout();
    }
    // Without any save there is nothing to choose: every key but Escape is ignored.
    if (saves == 0)
        selected = -1;
}

void SaveSelectionBS::onActivate(int index)
{
    // Stored one higher, so that 0 keeps meaning that no save is chosen.
    owner->chosenSave = index + 1;
}

void SaveSelectionBS::onSelect(int index)
{
    owner->showPreview(index);
}
