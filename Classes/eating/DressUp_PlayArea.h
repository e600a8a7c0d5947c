#pragma once

#include "rig/GirlPlayArea.h"

#include <array>
#include <vector>

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

class YulScroll;

// One wardrobe category: its ten thumbs in a scrolling strip and the item
// the girl wears from it.
struct WardrobeCategory {
    // The thumbs in order, handed to the strip.
    std::vector<engine::MenuItem*> items;
    // Null when the strip could not be made (the category then shows nothing).
    YulScroll* strip = nullptr;
    // Thumb i (0-based); ten are used.
    std::array<engine::MenuItemImage*, 20> thumbs{};
    // The tag the next thumb made gets; the category's tag base before the first.
    int nextTag = 0;
    // The tag of the thumb whose item the girl wears; 0 when none is selected.
    int selectedTag = 0;
};

// Dressing the girl up (levels 8, 12, 22, 31): four wardrobe categories,
// Dress, Goggals, Cap and Shoes, picked by a shelf of buttons on the right;
// the picked category's ten thumbs stand in a scrolling strip along the
// bottom. A tapped thumb puts its item on for 10 points (a second tap takes
// it off again, for nothing); the stars go by score. It has no countdown:
// its initialisation builds the scene in place and starts the 30 s round at
// once. At time-up the strips and the category buttons stop taking touches,
// so nothing is put on or scored after the round.
//
// The worn dress and cap are the girl's own `dress` and `cap` (with
// `capRest`), so her expressions move the cap with her hair; the glasses and
// shoes are the game's. Nodes are plain pointers to children of the layer
// or of the girl's containers. Every member is 0 until the build.
class DressUp_PlayArea : public GirlPlayArea<DressUp_PlayArea, GameKind::DressUp, RigGame::DressUp> {
public:
    // Tag of the first thumb of each category; thumb i carries base + i.
    static constexpr int kDressTagBase = 1001;
    static constexpr int kGoggalsTagBase = 4001;
    static constexpr int kCapTagBase = 5001;
    static constexpr int kShoesTagBase = 6001;
    static constexpr int kThumbsPerCategory = 10;
    static constexpr int kPutOnPoints = 10;
    // The four categories, in the order of the shelf, the strips and every table.
    enum class Wardrobe { Dress, Goggals, Cap, Shoes };

    // The shelves, the four category buttons and the worn sprites.
    void PlayArea_Set();
    // One category's ten thumbs and its strip.
    void DressThumbCreate();
    void GoggalsThumbCreate();
    void CapThumbCreate();
    void ShoesThumbCreate();
    // Hides all four strips and turns their touch off.
    void Hide_Thumb_Pannel();
    // The category buttons: only that category's strip shown, with its voice line.
    void DressAction();
    void GoggalsAction();
    void CapAction();
    void ShoesAction();
    // The thumbs: put the tapped item on, or take it off when she wears it.
    void DressThumbAction(engine::MenuItem* thumb);
    void GoggalsThumbAction(engine::MenuItem* thumb);
    void CapThumbAction(engine::MenuItem* thumb);
    void ShoesThumbAction(engine::MenuItem* thumb);

    // Only touches no menu took reach them: the ripple and the eye follow.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // A category button in its own one-item menu.
    struct CategoryButton {
        engine::MenuItemImage* item = nullptr;
        engine::Menu* menu = nullptr;
    };

    engine::Sprite* background = nullptr;
    // "Dressup_bg_particle.plist" over the background; null when the file is missing.
    engine::ParticleSystem* backgroundParticles = nullptr;
    engine::Sprite* buttonShelf = nullptr;
    engine::Sprite* bottomShelf = nullptr;
    // Dress, Goggals, Cap, Shoes.
    std::array<CategoryButton, 4> categoryButtons{};
    // The worn glasses and shoes (the dress and cap are the girl's members).
    engine::Sprite* goggals = nullptr;
    engine::Sprite* shoes = nullptr;
    WardrobeCategory dressCategory;
    WardrobeCategory goggalsCategory;
    WardrobeCategory capCategory;
    WardrobeCategory shoesCategory;
    // Per category, the latest change effect made; earlier ones stay on the layer.
    std::array<engine::ParticleSystem*, 4> changeParticles{};

protected:
    // The whole scene in place; the round clock starts in it.
    bool BuildScene() override;
    void PlayAction() override;
    void onTimeUpFirstSteps() override;

private:
    WardrobeCategory& category(Wardrobe wardrobe);
    engine::Sprite* wornSprite(Wardrobe wardrobe) const;
    void buildThumbStrip(Wardrobe wardrobe);
    void showCategory(Wardrobe wardrobe);
    void wearOrTakeOff(Wardrobe wardrobe, engine::MenuItem* thumb);
};
