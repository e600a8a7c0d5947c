/*
 * Builds the menus that lead out of a running game and wires them to PlayArea's handlers, with
 * positions from the layer's row. Each button is a menu of its own, so PlayArea can move or
 * disable one without the other. The items call back into the layer, which also owns the menus as
 * children.
 */
#include "frame/InPlayButtons.h"

#include "engine/menu/Menu.h"
#include "frame/DesignSpace.h"
#include "frame/PlayArea.h"

namespace {

engine::Menu* addMenu(engine::Node* layer, engine::MenuItemImage* item, engine::Point point, int z) {
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(point);
    layer->addChild(menu, z);
    return menu;
}

} // namespace

void InPlayButtons::buildSportsBackButton(PlayArea& layer) {
    levelBackItem =
        engine::MenuItemImage::create("PopUp_Back.png", "PopUp_Back.png", &layer, &PlayArea::Level_BackAction);
    levelBackItem->setScale(DesignSpace::scaleAvg);
    levelBackMenu = addMenu(&layer, levelBackItem, layer.values().levelButtonPoint, kSportsBackZ);
}

void InPlayButtons::buildLevelAndNextButtons(PlayArea& layer) {
    const FrameValues& values = layer.values();
    levelItem = engine::MenuItemImage::create("Menu_Level.png", "Menu_Level.png", &layer, &PlayArea::method_level);
    levelItem->setTag(kButtonTag);
    levelItem->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
    levelMenu = addMenu(&layer, levelItem, values.levelButtonPoint, kButtonZ);
    // Without a next game, nextItem and nextMenu stay null; SettingShow and SettingHide test for
    // that before moving the menu.
    if (!values.hasNext) return;
    nextItem = engine::MenuItemImage::create("next.png", "next.png", &layer, &PlayArea::method_next);
    nextItem->setTag(kButtonTag);
    nextItem->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
    nextMenu = addMenu(&layer, nextItem, values.nextButtonPoint, kButtonZ);
}
