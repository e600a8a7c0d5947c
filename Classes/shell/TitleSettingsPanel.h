#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Layer;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
} // namespace engine

// The title's settings panel at its top left: a gear that opens and closes it,
// and, gliding out of the gear to its right, a sound switch (Sound_Check) and
// a share button that captures the title screen without the Play button and
// the panel into "Image_Save.png" and hands it to the Java part's share sheet.
//
// The title layer holds the panel as a member and builds it as the last step
// of its own build:
//
//     m_settingsPanel.create_SettingPanel(this, playMenu);
//
// The panel's menu is a child of the title layer; its timers are scheduled on
// the title layer, so they go with it. The panel must live exactly as long as
// the title layer (a member of it): the menu callbacks and timers call back
// into it.
//
// States: closed (panelOpen 0, sound and share under the gear, disabled);
// opening (1, gliding out for 1.0 s, disabled); open (1, in the row, enabled);
// sharing (1, disabled for 2.0 s); closing (0, gliding home for 1.0 s,
// disabled). The gear is never disabled, so a press during a glide reverses it
// from where the buttons are; closing cancels any pending EnabledPanel.
class TitleSettingsPanel {
public:
    // Item tags.
    static constexpr int gearTag = 1000;
    static constexpr int soundTag = 1002;
    static constexpr int shareTag = 1003;
    // Two image-less items far off-screen that no touch reaches.
    static constexpr int spareTagA = 1004;
    static constexpr int spareTagB = 10005;

    // Builds the panel onto `title` (the title layer, not retained: the panel
    // lives inside it). `playMenu` is the title's Play menu, which the share
    // moves out of the picture and back.
    void create_SettingPanel(engine::Layer* title, engine::Node* playMenu);

    // The menu callback of every panel item; branches on the item's tag.
    void ActionOnSettingPanel(engine::MenuItem* item);
    // Enable / disable the sound and share items.
    void EnabledPanel();
    void DisabledPanel();
    // Show / hide the gear, sound and share items.
    void ShowSettingPanel();
    void HideSettingPanel();
    // The share's delayed steps: the cross-promotion button shows again
    // (0.5 s) and the title layer takes touches again (2.0 s).
    void More_delay();
    void TouchEnable();

    // 1 while open, 0 while closed.
    int panelOpen() const { return m_panelOpen; }
    unsigned clickEffectId() const { return m_clickEffectId; }
    engine::MenuItemImage* gearItem() const { return m_gearItem; }
    engine::MenuItemImage* panelSoundItem() const { return m_panelSoundItem; }
    engine::MenuItemImage* shareItem() const { return m_shareItem; }
    engine::Menu* panelMenu() const { return m_panelMenu; }

private:
    void openPanel();
    void closePanel();
    void toggleSound();
    void share();
    // Stops the last panel click and plays a new one, keeping its id.
    void playPanelClick();
    // The glide target of the i-th button (1 sound, 2 share) right of the gear.
    engine::Point openPosition(engine::Node* item, int index) const;
    void scheduleOnTitle(const char* name, void (TitleSettingsPanel::*step)(), float delaySeconds);
    void unscheduleOnTitle(const char* name);

    // Not retained: the title layer owns the panel, and its menu owns the items.
    engine::Layer* m_title = nullptr;
    engine::Node* m_playMenu = nullptr;
    unsigned m_clickEffectId = 0;
    int m_panelOpen = 0;
    engine::MenuItemImage* m_gearItem = nullptr;
    engine::MenuItemImage* m_panelSoundItem = nullptr;
    engine::MenuItemImage* m_shareItem = nullptr;
    engine::Menu* m_panelMenu = nullptr;
};
