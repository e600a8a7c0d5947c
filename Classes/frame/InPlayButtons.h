#pragma once

namespace engine {
class Menu;
class MenuItemImage;
} // namespace engine

class PlayArea;

// The on-screen buttons that leave a game at any time: the sports' back
// button (beneath the result pop-up), or the level and next buttons of the
// other games (above it, so they keep working while it shows).
class InPlayButtons {
public:
    static constexpr int kSportsBackZ = 20;
    static constexpr int kButtonZ = 100;
    static constexpr int kButtonTag = 1001;

    // The sports' back button, the first step of their display block.
    void buildSportsBackButton(PlayArea& layer);
    // The level button and, but in DressUp, the next button: the last steps
    // of the other classes' builds.
    void buildLevelAndNextButtons(PlayArea& layer);

    engine::MenuItemImage* levelBackItem = nullptr;
    engine::Menu* levelBackMenu = nullptr;
    engine::MenuItemImage* levelItem = nullptr;
    engine::Menu* levelMenu = nullptr;
    engine::MenuItemImage* nextItem = nullptr;
    engine::Menu* nextMenu = nullptr;
};
