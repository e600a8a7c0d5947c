#pragma once

#include <array>

namespace engine {
class Label;
class Menu;
class MenuItemImage;
class ParticleSystem;
class Sprite;
} // namespace engine

class PlayArea;

// The end-of-round pop-up: a backdrop over the scene, a board with three star
// places, the result line, the score and the best score, and the level and
// replay buttons (the sound toggle sits where no touch reaches it). Built
// hidden; GameOverAction opens it.
//
// Each button is alone in its own menu. The backdrop and the board have no
// target: once shown they take the touches that begin on them and do nothing,
// so nothing added before the pop-up gets those touches.
class ResultPopUp {
public:
    static constexpr const char* kFont = "BradBunR";

    // Steps 1-10 of the build on `layer`: every node made, disabled and hidden.
    void buildResultPopUp(PlayArea& layer);
    // The sound toggle's normal image from Sound_Check (the build's last step,
    // which comes after the settings panel's own sound image).
    void showPopUpSoundState();
    // Enables and shows the five items and shows the blank stars.
    void openResultPopUp();

    engine::MenuItemImage* popUpBackdropItem = nullptr;
    engine::Menu* popUpBackdropMenu = nullptr;
    engine::MenuItemImage* popUpBoardItem = nullptr;
    engine::Menu* popUpBoardMenu = nullptr;
    std::array<engine::Sprite*, 3> blankStars{};
    std::array<engine::Sprite*, 3> filledStars{};
    std::array<engine::ParticleSystem*, 3> starParticles{};
    engine::MenuItemImage* popUpLevelItem = nullptr;
    engine::Menu* popUpLevelMenu = nullptr;
    engine::MenuItemImage* popUpReplayItem = nullptr;
    engine::Menu* popUpReplayMenu = nullptr;
    engine::MenuItemImage* popUpSoundItem = nullptr;
    engine::Menu* popUpSoundMenu = nullptr;
    engine::Label* resultLabel = nullptr;
    engine::Label* highScoreLabel = nullptr;
    engine::Label* resultScoreLabel = nullptr;
    engine::ParticleSystem* completeParticles = nullptr;
};
