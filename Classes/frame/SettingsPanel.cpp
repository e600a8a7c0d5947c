/*
 * Builds the settings gear and the three buttons of its fan, with each item alone in its own menu
 * and bound to a PlayArea method. The fan buttons start stacked on one rest point, hidden and deaf
 * to touch, and the sound image is matched to Sound_Check in a separate step after the build.
 */
#include "frame/SettingsPanel.h"

#include "engine/menu/Menu.h"
#include "frame/DesignSpace.h"
#include "frame/PlayArea.h"
#include "shell/ButtonActions.h"
#include "shell/Globals.h"

namespace {

constexpr float kGearRestRotation = 180.0f;

// All three fan menus share the rest point and z order, so they lie on top of each other until
// something moves them apart.
engine::Menu* addFanMenu(engine::Node* layer, engine::MenuItemImage* item, const PanelValues& panel) {
    item->setScale(DesignSpace::scaleAvg);
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(panel.restPoint);
    layer->addChild(menu, panel.fanZ);
    menu->setVisible(false);
    return menu;
}

} // namespace

void SettingsPanel::buildSettingsPanel(PlayArea& layer) {
    const PanelValues& panel = layer.values().panel;
    panelSoundItem =
        engine::MenuItemImage::create("Menu_SoundOn.png", "Menu_SoundOn.png", &layer, &PlayArea::SoundAction);
    panelSoundMenu = addFanMenu(&layer, panelSoundItem, panel);
    panelLevelItem = engine::MenuItemImage::create("Menu_Level.png", "Menu_Level.png", &layer, &PlayArea::BackAction);
    panelLevelMenu = addFanMenu(&layer, panelLevelItem, panel);
    panelHomeItem = engine::MenuItemImage::create("Menu_Home.png", "Menu_Home.png", &layer, &PlayArea::HomeAction);
    panelHomeMenu = addFanMenu(&layer, panelHomeItem, panel);

    gearItem = engine::MenuItemImage::create("Menu_Setting.png", "Menu_Setting.png", &layer, &PlayArea::SettingAction);
    gearItem->setScale(DesignSpace::scaleAvg);
    gearMenu = engine::Menu::createWithItem(gearItem);
    gearMenu->setPosition(DesignSpace::unreachablePoint);
    layer.addChild(gearMenu, panel.gearZ);
    gearItem->setRotation(kGearRestRotation);

    // Touch is switched off on the fan menus besides hiding them, so code that opens the fan has
    // to undo both. The gear's menu keeps its touch setting.
    panelSoundMenu->setTouchEnabled(false);
    panelLevelMenu->setTouchEnabled(false);
    panelHomeMenu->setTouchEnabled(false);
    gearItem->runAction(ButtonWobble());
}

// Does nothing before the build; afterwards any value of Sound_Check other than 1 shows the off
// image.
void SettingsPanel::showPanelSoundState() {
    if (panelSoundItem) panelSoundItem->setNormalImage(Sound_Check == 1 ? "Menu_SoundOn.png" : "Menu_SoundOff.png");
}
