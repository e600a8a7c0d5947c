#pragma once

namespace engine {
class Menu;
class MenuItemImage;
} // namespace engine

class PlayArea;

// The in-game settings panel of the seven games that are not sports: a gear
// with a fan of sound, level and home buttons. The gear is built where no
// touch reaches it, so in play the fan never opens; only the build and the
// end-of-round SettingDisable run. The operations are PlayArea's (Setting*).
class SettingsPanel {
public:
    // Build steps 1-7 on `layer` with the class's rest point and z orders.
    void buildSettingsPanel(PlayArea& layer);
    // Build step 8: the sound button's normal image from Sound_Check.
    void showPanelSoundState();

    engine::MenuItemImage* gearItem = nullptr;
    engine::Menu* gearMenu = nullptr;
    bool panelOpen = false;
    engine::MenuItemImage* panelHomeItem = nullptr;
    engine::Menu* panelHomeMenu = nullptr;
    engine::MenuItemImage* panelLevelItem = nullptr;
    engine::Menu* panelLevelMenu = nullptr;
    engine::MenuItemImage* panelSoundItem = nullptr;
    engine::Menu* panelSoundMenu = nullptr;
};
