#pragma once

#include "engine/input/GestureLayer.h"

#include <array>

namespace engine {
class Layer;
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

// The level map: 32 level buttons (LevelPoints) on a winding path through
// four worlds, on a tall picture that scrolls under the screen. Built anew at
// every visit, so it always shows the progress stored by the last round.
//
// The map opens at its top end and glides to the region of the newest open
// level; then the highlight comes and the child can drag it. A tap on an open
// level announces its game and, 2.0 s later, sets the world and opens the
// game. The home button (after 1.0 s) and the back key open the title.
//
// Levels are numbered 1-32; the arrays hold level n at index n - 1.
struct LevelEntry;

class GP_Map : public engine::GestureLayer {
public:
    static constexpr int kLevelCount = 32;

    // A new scene holding a new map layer; null (logged) when the layer can't be made.
    static engine::Scene* scene();
    static GP_Map* create();

    GP_Map() = default;
    ~GP_Map() override;
    bool init() override;
    void keyBackClicked() override;
    void onRawTouchesBegan(const engine::TouchSet& touches) override;
    void onRawTouchesMoved(const engine::TouchSet& touches) override;
    void onRawTouchesEnded(const engine::TouchSet& touches) override;
    std::string typeName() const override { return "GP_Map"; }

    // The build; called once, by init.
    bool BuildScene(GP_Map* layer);
    // Back key on (1.0 s after the build).
    void setkey_back_enable();
    // Scheduled 2.0 s after the build; does nothing.
    void call_ad();
    // The home button's target and its delayed step.
    void Menu_Action(engine::MenuItem* item);
    void CloseAction();

    // Shows every level's stored best star count.
    void Star_Display();
    // Dims, disables and strips every level above the newest open one
    // (completedLevels + 1).
    void lockLevelsAbove(int completedLevels);
    // At the end of the glide: touch (drag) on, the magic sound, and the
    // highlight on the newest open level. `completedLevels` is carried by value.
    void Level_Open_Call(engine::Node* node, int completedLevels);
    // The target of every LevelPoint.
    void Level_Selection_Point_Action(engine::MenuItem* item);
    // 2.0 s after a choice: the world, then the game's scene.
    void Open_Selected_Level();

    // The scene's own banner-room operations (see BannerRoom); nothing calls them.
    void ScaleMyView_Init();
    void ScaleMyView();

    // --- What the map shows (for the checks of tests and tools) --------------
    engine::Layer* mapLayer() const { return m_mapLayer; }
    engine::MenuItemImage* levelItem(int level) const { return m_levelItems[index(level)]; }
    engine::Menu* levelMenu(int level) const { return m_levelMenus[index(level)]; }
    engine::Sprite* levelNumber(int level) const { return m_levelNumbers[index(level)]; }
    engine::Sprite* levelStar(int level) const { return m_levelStars[index(level)]; }
    engine::MenuItemImage* homeItem() const { return m_homeItem; }
    engine::ParticleSystem* levelOpenEffect() const { return m_levelOpenEffect; }
    int chosenLevel() const { return m_chosenLevel; }
    int nextLevelTag() const { return m_nextLevelTag; }
    engine::Point touchPoint() const { return m_touchPoint; }
    engine::Point mapTouchPoint() const { return m_mapTouchPoint; }

    // "Game_Level" as stored, held within 0-32 so that no corrupt value can
    // index outside the 32 levels.
    static int storedCompletedLevels();
    // The star picture for a stored count: "Star_0.png" to "Star_3.png",
    // counts below 0 showing 0 stars and counts above 3 showing 3.
    static std::string starImageForCount(int stars);

protected:
    // A new scene of the level's game; null when it can't be made.
    virtual engine::Scene* makeGameScene(const LevelEntry& entry);

private:
    static std::size_t index(int level) { return static_cast<std::size_t>(level - 1); }
    // Enables again the items the lock step left open, after a choice whose
    // game could not be opened: the child can choose again.
    void enableOpenLevels();
    void buildSportsProps();
    void buildLevelPoints();
    void buildPlants();
    void buildMapEffects();
    void startAutoScroll();
    // The first touch of the set into touchPoint (GL) and mapTouchPoint.
    void storeTouchPoints(const engine::TouchSet& touches);
    void dragScroll(const engine::TouchSet& touches);
    void placeLeafEmitters();

    engine::Point m_touchPoint;
    engine::Point m_mapTouchPoint;
    engine::Layer* m_mapLayer = nullptr;
    engine::Sprite* m_mapBottom = nullptr;
    engine::Sprite* m_mapTop = nullptr;
    std::array<engine::Sprite*, kLevelCount> m_levelStars{};
    std::array<engine::Sprite*, kLevelCount> m_levelNumbers{};
    int m_nextLevelTag = 0;
    // "Game_Level" as the lock step read it.
    int m_completedLevels = 0;
    std::array<engine::MenuItemImage*, kLevelCount> m_levelItems{};
    std::array<engine::Menu*, kLevelCount> m_levelMenus{};
    engine::MenuItemImage* m_homeItem = nullptr;
    engine::Menu* m_homeMenu = nullptr;
    engine::ParticleSystem* m_clouds = nullptr;
    engine::ParticleSystem* m_chimneySmoke = nullptr;
    std::array<engine::ParticleSystem*, 11> m_leafEmitters{};
    std::array<engine::Sprite*, 7> m_bigTrees{};
    std::array<engine::Sprite*, 4> m_smallTrees{};
    std::array<engine::Sprite*, 10> m_flowers{};
    engine::Sprite* m_rugbyProp = nullptr;
    engine::Sprite* m_rugbyBall = nullptr;
    engine::Sprite* m_tennisProp = nullptr;
    engine::Sprite* m_tennisBall = nullptr;
    engine::Sprite* m_tennisRacket = nullptr;
    engine::Sprite* m_basketballProp = nullptr;
    engine::Sprite* m_basketballBall = nullptr;
    engine::Sprite* m_footballProp = nullptr;
    engine::Sprite* m_footballBall = nullptr;
    engine::ParticleSystem* m_levelOpenEffect = nullptr;
    int m_chosenLevel = 0;
};
