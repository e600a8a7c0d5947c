/*
 * Builds the level-selection map and leads from it to a game scene or back to the title.
 * Everything that scrolls hangs on one map layer, moved first by an automatic glide to the
 * player's progress and afterwards by dragging. The build order is fixed, because the star and
 * lock steps need the level buttons to exist. Control then passes through timers: the layer's
 * touches stay off until the highlight step, the back key until its own delay is over, and a
 * chosen level opens after a pause in which its voice line plays. The looping map sound is an
 * effect, so each way out stops all effects first.
 */
#include "shell/GP_Map.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "frame/DesignSpace.h"
#include "frame/ProgressKeys.h"
#include "shell/BannerRoom.h"
#include "shell/ButtonActions.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/HelloWorld.h"
#include "shell/LevelTable.h"
#include "shell/MapLayout.h"
#include "shell/demoClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kScreenName = "Grubblestomps_GP_Map";

constexpr const char* kMapLoopSound = "Gp_Map_Bg.m4a";
constexpr const char* kMagicSound = "Gp_Map_Magical.m4a";
constexpr const char* kClickSound = "BtnpressSound.m4a";

constexpr const char* kMapBottomImage = "GP_Map_BG1.png";
constexpr const char* kMapTopImage = "GP_Map_BG2.png";
constexpr const char* kHomeImage = "Map_Home.png";
constexpr const char* kLevelImage = "Map_Blank.png";
constexpr const char* kFlowerImage = "Flower.png";
constexpr const char* kBigTreeImage = "Tree_Large.png";
constexpr const char* kSmallTreeImage = "Tree_Small.png";

constexpr const char* kLeafParticles = "Leaf_Particals.plist";
constexpr const char* kChimneyParticles = "Chimney_Partical.plist";
constexpr const char* kCloudParticles = "Cloud_Particals.plist";
constexpr const char* kLevelOpenParticles = "Level_Open.plist";

constexpr int kHomeTag = 1;
// TapBounce takes 0.15 + 0.15 + 0.1 + 0.1 = 0.5 s, so the home button's bounce is over before this
// delay ends.
constexpr float kHomeDelaySeconds = 1.0f;
constexpr float kChoiceDelaySeconds = 2.0f;
constexpr float kBackKeyDelaySeconds = 1.0f;
constexpr float kCallAdDelaySeconds = 2.0f;
// About a fifth of full opacity, so a locked level stays faintly visible.
constexpr uint8_t kLockedOpacity = 50;
constexpr uint8_t kOpenOpacity = 255;
constexpr int kMaxStars = 3;

// A particle system of the map, or null (the engine logged why).
engine::ParticleSystem* makeParticles(const char* plist, engine::Point position) {
    engine::ParticleSystem* system = engine::ParticleSystem::create(plist);
    if (system) system->setPosition(position);
    return system;
}

// The sizes of the highlight follow the design scale.
void scaleParticleSizes(engine::ParticleSystem* system, float factor) {
    system->setStartSize(system->startSize() * factor);
    system->setEndSize(system->endSize() * factor);
    system->setStartSizeVar(system->startSizeVar() * factor);
    system->setEndSizeVar(system->endSizeVar() * factor);
}

engine::Action* forever(engine::ActionInterval* cycle) {
    return engine::RepeatForever::create(cycle);
}

} // namespace

GP_Map::~GP_Map() = default;

// Gives null when the layer cannot be made, so a caller has to test the result before handing it
// to the director.
engine::Scene* GP_Map::scene() {
    GP_Map* layer = create();
    if (!layer) {
        engine::log("GP_Map could not be created");
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

GP_Map* GP_Map::create() {
    return engine::createObject<GP_Map>();
}

bool GP_Map::init() {
    if (!GestureLayer::init()) return false;
    GoogleAnalytics::sendScreen(kScreenName);
    return BuildScene(this);
}

// Reads the store at each call. BuildScene keeps a copy in m_completedLevels for enableOpenLevels.
int GP_Map::storedCompletedLevels() {
    return ProgressKeys::storedGameLevel();
}

// Counts outside 0-3 are pulled to the nearer end, so only four names can result: -1 gives
// Star_0.png and 7 gives Star_3.png.
std::string GP_Map::starImageForCount(int stars) {
    char name[32];
    std::snprintf(name, sizeof name, "Star_%d.png", std::clamp(stars, 0, kMaxStars));
    return name;
}

// Mixes calls on `layer` with this object's own members, so it has to be called with this object
// itself, as init does.
bool GP_Map::BuildScene(GP_Map* layer) {
    demoClass::ShowFullScreenAd();
    demoClass::YulPromotion_ShowMoreButton();

    // Runs until something stops all effects (a level choice, the home
    // button, the back key).
    engine::audioEngine().playEffect(kMapLoopSound, true);

    // A drag would compete with the glide of startAutoScroll for the map's position, so touches
    // stay off until Level_Open_Call turns them on.
    layer->setTouchEnabled(false);
    // Level_Selection_Point_Action takes 1000 off a tag to get the level, so this start value has
    // to be 1001 for the first button to mean level 1.
    m_nextLevelTag = MapLayout::kFirstLevelTag;

    // Only children of this layer scroll; the home menu goes on the outer layer and stays in
    // place.
    m_mapLayer = engine::Layer::create();
    m_mapLayer->setContentSize(engine::Director::shared().winSize());
    m_mapLayer->setPosition(0.0f, MapLayout::kLowestScrollY);
    layer->addChild(m_mapLayer, 0);

    m_mapBottom = engine::Sprite::create(kMapBottomImage);
    m_mapTop = engine::Sprite::create(kMapTopImage);
    for (engine::Sprite* half : {m_mapBottom, m_mapTop}) {
        half->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
        half->setAnchorPoint({0.0f, 0.0f});
        m_mapLayer->addChild(half);
    }
    m_mapBottom->setPosition(MapLayout::kMapBottomPoint);
    m_mapTop->setPosition(MapLayout::kMapTopPoint);

    // The same image serves as normal and pressed state, so the bounce started in Menu_Action is
    // what shows the press.
    m_homeItem = engine::MenuItemImage::create(kHomeImage, kHomeImage, this, &GP_Map::Menu_Action);
    m_homeItem->setScale(DesignSpace::scaleAvg);
    m_homeMenu = engine::Menu::createWithItem(m_homeItem);
    m_homeMenu->setPosition(MapLayout::kHomeMenuPoint);
    layer->addChild(m_homeMenu, MapLayout::kHomeMenuZ);
    m_homeItem->setTag(kHomeTag);
    m_homeItem->runAction(ButtonWobble());

    buildSportsProps();
    buildLevelPoints();
    buildPlants();
    buildMapEffects();

    // setkey_back_enable turns the key on after 1 s, so until then it cannot leave a map that has
    // just come in.
    layer->setKeypadEnabled(false);

    // Needs the star sprites of buildLevelPoints, just as lockLevelsAbove needs its menus, items
    // and numbers.
    Star_Display();
    m_completedLevels = storedCompletedLevels();
    lockLevelsAbove(m_completedLevels);

    startAutoScroll();

    scheduleOnce(&GP_Map::call_ad, kCallAdDelaySeconds);
    scheduleOnce(&GP_Map::setkey_back_enable, kBackKeyDelaySeconds);
    return true;
}

void GP_Map::buildSportsProps() {
    using namespace engine;
    using namespace MapLayout;

    auto prop = [this](const char* image, Point position) {
        Sprite* sprite = Sprite::create(image);
        sprite->setPosition(position);
        sprite->setScale(DesignSpace::scaleAvg);
        m_mapLayer->addChild(sprite);
        return sprite;
    };

    // Every loop lasts 2.0 s a cycle (the tennis ball's and the racket's
    // 1.0 s). The rugby and football balls fly out visibly and come back hidden.
    m_rugbyProp = prop("Rugby.png", kRugbyPropPoint);
    m_rugbyBall = prop("Rugby_Ball.png", kRugbyBallPoint);
    // Three tracks of 2 s run side by side and so stay in step over the repeats. In the first
    // second the ball flies out, shrinks to 0.3 and turns twice; in the second it returns, hidden,
    // to full size and angle 0. Ending at the start point keeps the next cycle from jumping.
    m_rugbyBall->runAction(forever(Spawn::create({
        Sequence::create({Show::create(), MoveTo::create(1.0f, kRugbyBallFlightPoint), Hide::create(),
                          MoveTo::create(1.0f, kRugbyBallPoint)}),
        Sequence::create({ScaleTo::create(1.0f, 0.3f), ScaleTo::create(1.0f, 1.0f)}),
        Sequence::create({RotateBy::create(1.0f, 720.0f), RotateTo::create(1.0f, 0.0f)}),
    })));

    m_tennisProp = prop("Tennis.png", kTennisPropPoint);
    m_tennisBall = prop("Tennis_Ball.png", kTennisBallPoint);
    // A jump without displacement lands where it began, so the ball does not drift however often
    // the loop repeats.
    m_tennisBall->runAction(forever(JumpBy::create(1.0f, Point(0.0f, 0.0f), 100.0f, 1)));
    m_tennisRacket = prop("Tennis_Racket.png", kTennisRacketPoint);
    // 0.3 s of jump and 0.7 s of rest make up the ball's cycle of 1.0 s, which keeps racket and
    // ball in step.
    m_tennisRacket->runAction(
        forever(Sequence::create({JumpBy::create(0.3f, Point(0.0f, 0.0f), 20.0f, 1), DelayTime::create(0.7f)})));

    m_footballProp = prop("Football.png", kFootballPropPoint);
    m_footballBall = prop("Football_Ball.png", kFootballBallPoint);
    m_footballBall->runAction(forever(Spawn::create({
        Sequence::create({Show::create(), MoveTo::create(1.0f, kFootballBallFlightPoint), Hide::create(),
                          MoveTo::create(1.0f, kFootballBallPoint)}),
        Sequence::create({ScaleTo::create(1.0f, 0.3f), ScaleTo::create(1.0f, 1.0f)}),
    })));

    m_basketballProp = prop("Basketball.png", kBasketballPropPoint);
    m_basketballBall = prop("Basketball_Ball.png", kBasketballBallPoint);
    // Replaces the scale that prop() has set, because the loop ends at this size; with another
    // start value the first cycle would differ from the later ones.
    m_basketballBall->setScale(kBasketballBallSmallScale);
    m_basketballBall->runAction(forever(Spawn::create({
        Sequence::create(
            {MoveTo::create(1.0f, kBasketballBallHighPoint), MoveTo::create(1.0f, kBasketballBallLowPoint)}),
        Sequence::create({ScaleTo::create(1.0f, 1.0f), ScaleTo::create(1.0f, kBasketballBallSmallScale)}),
    })));
}

// Each level gets a menu of its own, so that it can be placed and faded apart from the others. The
// number and the star are children of the button, so they are positioned within its content size
// and move along with it.
void GP_Map::buildLevelPoints() {
    for (int level = 1; level <= kLevelCount; ++level) {
        engine::MenuItemImage* item =
            engine::MenuItemImage::create(kLevelImage, kLevelImage, this, &GP_Map::Level_Selection_Point_Action);
        item->setScale(DesignSpace::scaleAvg);
        engine::Menu* menu = engine::Menu::createWithItem(item);
        menu->setPosition(MapLayout::kLevelParkingPoint);
        m_mapLayer->addChild(menu, MapLayout::kLevelMenuZ);
        // Tags rise in step with the levels, which is how the one shared callback tells the
        // buttons apart.
        item->setTag(m_nextLevelTag);
        ++m_nextLevelTag;
        m_levelItems[index(level)] = item;
        m_levelMenus[index(level)] = menu;
    }
    for (int level = 1; level <= kLevelCount; ++level)
        m_levelMenus[index(level)]->setPosition(MapLayout::kLevelPoints[index(level)]);

    for (int level = 1; level <= kLevelCount; ++level) {
        engine::MenuItemImage* item = m_levelItems[index(level)];
        const engine::Size itemSize = item->contentSize();
        char name[32];
        std::snprintf(name, sizeof name, "No_%d_Lvl.png", level);
        engine::Sprite* number = engine::Sprite::create(name);
        number->setPosition(itemSize.width / 2.0f, itemSize.height / 2.0f);
        item->addChild(number, MapLayout::kLevelNumberZ);
        m_levelNumbers[index(level)] = number;
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        engine::MenuItemImage* item = m_levelItems[index(level)];
        const engine::Size itemSize = item->contentSize();
        engine::Sprite* star = engine::Sprite::create(starImageForCount(0));
        // Centred on the button's top edge: on a button of 100 x 80 the star sits at (50, 80) and
        // the number at (50, 40).
        star->setPosition(itemSize.width / 2.0f, itemSize.height);
        item->addChild(star, MapLayout::kLevelStarZ);
        m_levelStars[index(level)] = star;
    }
}

void GP_Map::buildPlants() {
    // Each plant wobbles with pauses of its own.
    auto plants = [this](auto& group, const char* image, const auto& points) {
        // The loop variable refers to the slot itself, so the assignment fills the member array.
        for (engine::Sprite*& plant : group) {
            plant = engine::Sprite::create(image);
            plant->setPosition(0.0f, 0.0f);
            plant->setScale(DesignSpace::scaleAvg);
            plant->setAnchorPoint(MapLayout::kPlantAnchor);
            m_mapLayer->addChild(plant);
            plant->runAction(ButtonWobble());
        }
        // The index runs over the group's size, so its point table has to be at least as long.
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i]->setPosition(points[i]);
    };
    plants(m_flowers, kFlowerImage, MapLayout::kFlowerPoints);
    plants(m_bigTrees, kBigTreeImage, MapLayout::kBigTreePoints);
    plants(m_smallTrees, kSmallTreeImage, MapLayout::kSmallTreePoints);
}

void GP_Map::buildMapEffects() {
    for (engine::ParticleSystem*& leaves : m_leafEmitters) {
        leaves = makeParticles(kLeafParticles, MapLayout::kLevelParkingPoint);
        // A failed emitter stays null in its slot, and placeLeafEmitters passes over it.
        if (!leaves) continue;
        leaves->setScale(DesignSpace::scaleAvg);
        m_mapLayer->addChild(leaves);
    }
    placeLeafEmitters();

    m_chimneySmoke = makeParticles(kChimneyParticles, MapLayout::kChimneySmokePoint);
    if (m_chimneySmoke) {
        m_chimneySmoke->setScale(DesignSpace::scaleAvg);
        m_mapLayer->addChild(m_chimneySmoke);
    }

    // On the map's own layer: the clouds stay put while the map scrolls.
    m_clouds = makeParticles(kCloudParticles, MapLayout::kCloudsPoint);
    if (m_clouds) {
        m_clouds->setScale(DesignSpace::scaleAvg);
        addChild(m_clouds);
    }
}

void GP_Map::placeLeafEmitters() {
    for (std::size_t i = 0; i < m_leafEmitters.size(); ++i)
        if (m_leafEmitters[i]) m_leafEmitters[i]->setPosition(MapLayout::kLeafEmitterPoints[i]);
}

// Two actions run side by side: the map layer glides to the row's target while this layer waits
// for the highlight. As the highlight also turns dragging on, a row's delay has to be no shorter
// than its glide, or both would set the map's position.
void GP_Map::startAutoScroll() {
    const int completedLevels = storedCompletedLevels();
    const MapLayout::AutoScrollRow& row = MapLayout::autoScrollRow(completedLevels);
    m_mapLayer->runAction(engine::MoveTo::create(row.glideSeconds, row.target));
    runAction(engine::Sequence::create({
        engine::DelayTime::create(row.highlightDelaySeconds),
        engine::CallFuncND::create(this, &GP_Map::Level_Open_Call, completedLevels),
    }));
}

void GP_Map::setkey_back_enable() {
    setKeypadEnabled(true);
}

void GP_Map::call_ad() {}

void GP_Map::Menu_Action(engine::MenuItem* item) {
    engine::audioEngine().playEffect(kClickSound);
    if (!item || item->tag() != kHomeTag) return;
    // Without this, a second tap during the delay would queue a second CloseAction.
    m_homeItem->setEnabled(false);
    m_homeItem->runAction(TapBounce());
    m_homeItem->runAction(engine::Sequence::create({
        engine::DelayTime::create(kHomeDelaySeconds),
        engine::CallFunc::create(this, &GP_Map::CloseAction),
    }));
}

void GP_Map::CloseAction() {
    // Ends the map's loop.
    engine::audioEngine().stopAllEffects();
    m_homeItem->setEnabled(true);
    engine::Director::shared().replaceScene(HelloWorld::scene());
}

void GP_Map::ScaleMyView_Init() {
    BannerRoom::ScaleLayerInit(this);
}

void GP_Map::ScaleMyView() {
    BannerRoom::ScaleLayerAnimated(this);
}

void GP_Map::keyBackClicked() {
    // As the home button's delayed step, so the map's loop does not play on
    // under the title (and stack up at the next visit). No click.
    engine::audioEngine().stopAllEffects();
    engine::Director::shared().replaceScene(HelloWorld::scene());
}

// Keeps the first touch in scene and in map coordinates. The texture cache is cleared of unused
// entries here too, so at each began, moved or ended event; a texture held by nothing but the
// cache has to be loaded again at its next use.
void GP_Map::storeTouchPoints(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    m_touchPoint = touches.front()->location();
    m_mapTouchPoint = m_mapLayer->convertToNodeSpace(m_touchPoint);
    engine::TextureCache::shared().removeUnusedTextures();
}

void GP_Map::onRawTouchesBegan(const engine::TouchSet& touches) {
    storeTouchPoints(touches);
}

void GP_Map::onRawTouchesMoved(const engine::TouchSet& touches) {
    storeTouchPoints(touches);
    dragScroll(touches);
}

void GP_Map::onRawTouchesEnded(const engine::TouchSet& touches) {
    storeTouchPoints(touches);
    placeLeafEmitters();
}

void GP_Map::dragScroll(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Touch* touch = touches.front();
    // Both locations are converted with the layer where it stands now, so their difference is the
    // finger's movement alone.
    const engine::Point current = m_mapLayer->convertToNodeSpace(touch->location());
    const engine::Point previous = m_mapLayer->convertToNodeSpace(touch->previousLocation());
    const float distance = std::hypot(current.x - previous.x, current.y - previous.y);
    // Written as a negation so that a distance that is not a number also returns here, before the
    // cast to int.
    if (!(distance > 1.0f)) return;

    // One unit per unit of the whole move, diagonal and sideways included; a
    // step taken inside the range moves a full unit, so the layer can end one
    // unit past a bound until the next step puts it on the bound. Any steps
    // beyond the whole range (and that one) would only hold the layer on the
    // bound, so a huge or infinite move runs no more than those.
    constexpr float kMostUsefulSteps = MapLayout::kHighestScrollY - MapLayout::kLowestScrollY + 2.0f;
    // The limit has to come before the cast, since converting a float too large for an int is
    // undefined. Fractions are dropped: a move of 3 across and 4 down gives 5 steps, a move of 2.9
    // gives 2.
    const int steps = static_cast<int>(std::min(distance, kMostUsefulSteps));
    // Height alone decides the direction, and equal heights count as upward.
    const bool fingerMovedDown = previous.y > current.y;
    // Half a unit above the lowest bound, for example, a downward step goes to half a unit below
    // it, and the next step sets the bound exactly.
    for (int i = 0; i < steps; ++i) {
        float y = m_mapLayer->positionY();
        if (fingerMovedDown)
            y = y > MapLayout::kLowestScrollY ? y - 1.0f : MapLayout::kLowestScrollY;
        else
            y = y < MapLayout::kHighestScrollY ? y + 1.0f : MapLayout::kHighestScrollY;
        m_mapLayer->setPosition(m_mapLayer->positionX(), y);
    }
}

void GP_Map::Star_Display() {
    engine::SettingsStore& store = engine::settingsStore();
    for (int level = 1; level <= kLevelCount; ++level) {
        // A level without a stored value counts as 0 stars.
        const int stars = store.getInteger(ProgressKeys::GameStar[index(level)], 0);
        // A value out of range is logged and shown clamped, so 5 shows three stars; the stored
        // number is left as it is.
        if (stars < 0 || stars > kMaxStars)
            engine::log("Stored %s %d is outside 0-%d; showing %s", ProgressKeys::GameStar[index(level)], stars,
                        kMaxStars, starImageForCount(stars).c_str());
        engine::Texture2D* texture = engine::TextureCache::shared().addImage(starImageForCount(stars));
        m_levelStars[index(level)]->setTexture(texture);
    }
}

// The level after the last completed one is open too: with 4 completed, level 5 is the newest open
// one and locking starts at 6. With all completed the loop does not run, and a negative count
// leaves level 1 open.
void GP_Map::lockLevelsAbove(int completedLevels) {
    const int newestOpen = std::clamp(completedLevels, 0, kLevelCount) + 1;
    for (int level = newestOpen + 1; level <= kLevelCount; ++level) {
        m_levelMenus[index(level)]->setOpacity(kLockedOpacity);
        m_levelItems[index(level)]->setEnabled(false);
        m_levelNumbers[index(level)]->setVisible(false);
        m_levelStars[index(level)]->setVisible(false);
    }
}

void GP_Map::Level_Open_Call(engine::Node* /*node*/, int completedLevels) {
    // Comes before the returns below, so the map can be dragged even when there is no level to
    // highlight or the effect fails to load.
    setTouchEnabled(true);
    engine::audioEngine().playEffect(kMagicSound);
    const int completed = std::clamp(completedLevels, 0, kLevelCount);
    // With all levels completed there is no next one, and its index would lie past the arrays.
    if (completed > kLevelCount - 1) return;

    const int newestOpen = completed + 1;
    engine::Menu* menu = m_levelMenus[index(newestOpen)];
    menu->setOpacity(kOpenOpacity);
    m_levelNumbers[index(newestOpen)]->setVisible(true);
    m_levelStars[index(newestOpen)]->setVisible(true);

    // The effect gets the same parent as the menu, so the menu's position fits unchanged and the
    // effect scrolls along with the map.
    m_levelOpenEffect = makeParticles(kLevelOpenParticles, menu->position());
    if (!m_levelOpenEffect) return;
    scaleParticleSizes(m_levelOpenEffect, DesignSpace::scaleX);
    // Just under the LevelPoint.
    m_mapLayer->addChild(m_levelOpenEffect, menu->zOrder() - 1);
}

void GP_Map::Level_Selection_Point_Action(engine::MenuItem* item) {
    // The map's loop, the magic sound and any earlier voice line.
    engine::audioEngine().stopAllEffects();
    // Keeps a second choice from being made while the first one waits. enableOpenLevels undoes
    // this when the game scene could not be made.
    for (engine::MenuItemImage* levelItem : m_levelItems)
        levelItem->setEnabled(false);
    if (!item) return;
    // Tag 1007 gives level 7. It is kept in a member because the scheduled Open_Selected_Level
    // takes no argument.
    m_chosenLevel = item->tag() - 1000;
    const LevelEntry* entry = levelEntry(m_chosenLevel);
    if (!entry) return;
    engine::audioEngine().playEffect(entry->voiceLine);
    scheduleOnce(&GP_Map::Open_Selected_Level, kChoiceDelaySeconds);
}

void GP_Map::Open_Selected_Level() {
    demoClass::YulPromotion_HideMoreButton();
    const LevelEntry* entry = levelEntry(m_chosenLevel);
    if (!entry) return;
    // Set before the scene is built, so that code run by the scene function already finds the
    // chosen world.
    Char_Selection_Global = entry->world;
    engine::Scene* gameScene = makeGameScene(*entry);
    // The player stays on the map in this case, so the buttons that the choice disabled have to
    // work again.
    if (!gameScene) {
        engine::log("Level %d: the %s scene could not be created", entry->level, entry->gameClass);
        enableOpenLevels();
        return;
    }
    engine::Director::shared().replaceScene(gameScene);
}

engine::Scene* GP_Map::makeGameScene(const LevelEntry& entry) {
    return entry.sceneFunction();
}

void GP_Map::enableOpenLevels() {
    // The outer limit matters when all levels are completed: the count plus 1 would run past the
    // arrays. The count is the one kept by BuildScene, so levels locked there stay locked.
    const int newestOpen = std::min(std::clamp(m_completedLevels, 0, kLevelCount) + 1, kLevelCount);
    for (int level = 1; level <= newestOpen; ++level)
        m_levelItems[index(level)]->setEnabled(true);
}
