// With the pictures' sizes from the resources, every game answers where it
// shows the child to touch: a hand and a place a voice names lie on the box
// that takes the touch, a demonstrated drag ends in a drop that counts, a tool
// can be taken anywhere on its picture, and no target's middle lies under a
// button that leaves the round. On the map, the home button leaves every
// level point's middle clear.

#include "FrameFixture.h"

#include "care/Germs_PlayArea.h"
#include "care/Iron_PlayArea.h"
#include "care/Sewing_PlayArea.h"
#include "care/Washing_PlayArea.h"
#include "eating/DressUp_PlayArea.h"
#include "eating/EatingCompition_PlayArea.h"
#include "eating/EatingFood_PlayArea.h"
#include "engine/menu/Menu.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "shell/GP_Map.h"
#include "sports/SportsPlayArea.h"

#include <functional>
#include <optional>
#include <vector>

using engine::Point;
using frametest::describe;
using frametest::FrameFixture;
using frametest::overlap;
using frametest::screenBox;

namespace {

using NodeOf = std::function<engine::Node*(PlayArea*)>;

template <class Game> Game* as(PlayArea* game) {
    auto* typed = dynamic_cast<Game*>(game);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// The node's screen box with the node standing at `point` (where a step puts
// it), or where it stands now.
engine::Rect boxAt(engine::Node* node, std::optional<Point> point) {
    if (!point) return screenBox(node);
    const Point was = node->position();
    node->setPosition(*point);
    const engine::Rect box = screenBox(node);
    node->setPosition(was);
    return box;
}

Point centreOf(const engine::Rect& r) {
    return {r.midX(), r.midY()};
}

std::string describe(Point p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// How a hand shows its point: sitting on it (a drag demo's ends, the place a
// voice names), wiggling 10 to either side of it, or standing over its target
// and jumping up from there (its box at rest meets the target's).
enum class Reach { On, Wiggle, Over };

struct PointCase {
    GameKind kind;
    int world;
    const char* what;
    Point point;
    Reach reach;
    NodeOf target;
    std::optional<Point> targetAt; // where the step puts the target, else where it stands at the build
};

engine::Node* washing(PlayArea* g, engine::Sprite* Washing_PlayArea::*member) {
    return as<Washing_PlayArea>(g)->*member;
}
engine::Node* ironing(PlayArea* g, engine::Sprite* Iron_PlayArea::*member) {
    return as<Iron_PlayArea>(g)->*member;
}

NodeOf washingPart(engine::Sprite* Washing_PlayArea::*member) {
    return [member](PlayArea* g) { return washing(g, member); };
}
NodeOf ironPart(engine::Sprite* Iron_PlayArea::*member) {
    return [member](PlayArea* g) { return ironing(g, member); };
}

// The feeding game's biscuit on the first shelf, where its first hint wiggles.
engine::Node* firstShelfBiscuit(PlayArea* g) {
    for (engine::Sprite* thumb : as<EatingFood_PlayArea>(g)->shelf1Thumbs)
        if (thumb && thumb->texture() && thumb->texture()->fileName() == "EG_Food3_Thumb.png") return thumb;
    ADD_FAILURE() << "no biscuit on the first shelf";
    return nullptr;
}

engine::Node* firstTornSpot(PlayArea* g) {
    return as<Sewing_PlayArea>(g)->tornSpots[0];
}
engine::Node* starterBall(PlayArea* g) {
    return as<SportsPlayArea>(g)->starterBall;
}

constexpr Point kDoorMiddle{384, 375}, kDoorBoxShut{505, 345}, kDoorBoxOpen{330, 340};
constexpr Point kStarterLanding{630, 430}, kTennisStarterLanding{384, 450};

// The first garment in play (the others are scaled to nothing).
engine::Node* firstGarment(PlayArea* g) {
    for (engine::Sprite* garment : as<Washing_PlayArea>(g)->garments)
        if (garment && garment->scaleX() != 0) return garment;
    return nullptr;
}
engine::Node* raceBasket(PlayArea* g) {
    return as<EatingCompition_PlayArea>(g)->childBasket;
}
engine::Node* racePlate(PlayArea* g) {
    return as<EatingCompition_PlayArea>(g)->plate;
}

std::vector<PointCase> pointCases() {
    using W = Washing_PlayArea;
    using I = Iron_PlayArea;
    constexpr GameKind kWash = GameKind::Washing, kIron = GameKind::Iron;
    const NodeOf door = washingPart(&W::doorHitBox), drawer = washingPart(&W::drawer);
    const HandHintBuild& feeding = allFrameValues()[static_cast<std::size_t>(GameKind::EatingFood)].hint;
    const HandHintBuild& race = allFrameValues()[static_cast<std::size_t>(GameKind::EatingCompition)].hint;
    std::vector<PointCase> cases = {
        {kWash, 1, "the hand at Go and at the switch-off", {584, 350}, Reach::Wiggle, door, kDoorBoxShut},
        {kWash, 1, "the shut door the voice names", kDoorMiddle, Reach::On, door, kDoorBoxShut},
        {kWash, 1, "the open door the voice names", kDoorMiddle, Reach::On, door, kDoorBoxOpen},
        {kWash, 1, "the hand at the open door", {400, 335}, Reach::Wiggle, door, kDoorBoxOpen},
        {kWash, 1, "the drag demo's start", {605, 150}, Reach::On, washingPart(&W::basketUp), {}},
        {kWash, 1, "the hand over the drawer", {384, 625}, Reach::Over, drawer, {}},
        {kWash, 1, "the hand beside the detergent", {560, 860}, Reach::Wiggle, washingPart(&W::powderButton), {}},
        {kWash, 1, "the hand over the switch", {280, 625}, Reach::Over, washingPart(&W::machineSwitch), {}},
        {kWash, 1, "the hand over the tap", {100, 120}, Reach::Over, washingPart(&W::tap), {}},
        // The clean garments lie where they were dropped, from (365, 305) to (435, 375).
        {kWash, 1, "the hand over the clean garments", {425, 384}, Reach::Over, firstGarment, Point(365, 305)},
        {kIron, 1, "the drag demo's start on the pile", {170, 125}, Reach::On, ironPart(&I::pileBasket), {}},
        {kIron, 1, "the drag demo's start on the spray", {250, 880}, Reach::On, ironPart(&I::spray), {}},
        {kIron, 1, "the drag demo's start beside the iron", {530, 830}, Reach::On, ironPart(&I::ironHitBox), {}},
        {kIron, 1, "the hand jumping on the board", {425, 465}, Reach::On, ironPart(&I::boardHitBox), {}},
        {GameKind::EatingFood, 1, "the hand beside the biscuit", feeding.point, Reach::On, firstShelfBiscuit, {}},
        {GameKind::EatingFood, 1, "its other end", feeding.motionPoint, Reach::On, firstShelfBiscuit, {}},
        {GameKind::EatingCompition, 1, "the drag demo's start", race.point, Reach::On, raceBasket, {}},
        {GameKind::EatingCompition, 1, "the hand over the plate", {384, 130}, Reach::Over, racePlate, {}},
    };
    for (GameKind sport : {GameKind::Rugby, GameKind::Tennis, GameKind::FootBall, GameKind::BasketBall})
        cases.push_back({sport, 1, "the hand over the starter ball's landing",
                         allFrameValues()[static_cast<std::size_t>(sport)].hint.point, Reach::Over, starterBall,
                         sport == GameKind::Tennis ? kTennisStarterLanding : kStarterLanding});
    for (int world = 1; world <= 4; ++world)
        cases.push_back(
            {GameKind::Sewing, world, "the hand over the first torn spot", {}, Reach::Over, firstTornSpot, {}});
    return cases;
}

} // namespace

TEST_F(FrameFixture, EveryHandAndNamedPlaceLiesOnWhatAnswersIt) {
    for (const PointCase& c : pointCases()) {
        SCOPED_TRACE(std::string(allFrameValues()[static_cast<std::size_t>(c.kind)].className) + " world " +
                     std::to_string(c.world) + ": " + c.what);
        PlayArea* game = open(c.kind, c.world);
        ASSERT_NE(game, nullptr);
        engine::Node* target = c.target(game);
        ASSERT_NE(target, nullptr);
        const engine::Rect box = boxAt(target, c.targetAt);
        // The sewing hand stands 50 above the first spot, wherever the world puts it.
        const Point point =
            c.kind == GameKind::Sewing ? Point(target->position().x, target->position().y + 50) : c.point;
        switch (c.reach) {
        case Reach::On:
            EXPECT_TRUE(box.containsPoint(point)) << describe(point) << " off " << describe(box);
            break;
        case Reach::Wiggle:
            for (float dx : {-10.0f, 0.0f, 10.0f})
                EXPECT_TRUE(box.containsPoint({point.x + dx, point.y}))
                    << describe(Point(point.x + dx, point.y)) << " off " << describe(box);
            break;
        case Reach::Over: {
            const engine::Rect hand = boxAt(game->handHint, point);
            EXPECT_TRUE(overlap(hand, box)) << "the hand " << describe(hand) << " misses " << describe(box);
            EXPECT_TRUE(box.midX() >= hand.minX() && box.midX() <= hand.maxX())
                << "the hand " << describe(hand) << " stands beside " << describe(box);
            break;
        }
        }
    }
}

namespace {

// A drag the hand demonstrates: what it drags, from where to where, and the
// target a drop must meet. Where the game takes the item as soon as it meets
// the target on the way, any point of the straight path counts; otherwise the
// item let go where the hand ends must meet it.
struct DemoCase {
    GameKind kind;
    const char* what;
    Point start, end;
    std::function<std::vector<engine::Node*>(PlayArea*)> dragged;
    NodeOf target;
    bool takenOnTheWay;
};

std::vector<engine::Node*> garmentsInPlay(const GarmentPile& pile) {
    std::vector<engine::Node*> out;
    for (engine::Sprite* garment : pile.garments)
        if (garment && garment->scaleX() != 0) out.push_back(garment);
    return out;
}

const DemoCase kDemos[] = {
    {GameKind::Washing,
     "every garment onto the drum",
     {605, 150},
     {384, 465},
     [](PlayArea* g) { return garmentsInPlay(*as<Washing_PlayArea>(g)); },
     washingPart(&Washing_PlayArea::drumHitBox),
     false},
    {GameKind::Iron,
     "every garment onto the board",
     {170, 125},
     {425, 465},
     [](PlayArea* g) { return garmentsInPlay(*as<Iron_PlayArea>(g)); },
     ironPart(&Iron_PlayArea::boardHitBox),
     false},
    {GameKind::EatingFood,
     "the plate's food to the mouth",
     {434, 80},
     {425, 465},
     [](PlayArea* g) { return std::vector<engine::Node*>{as<EatingFood_PlayArea>(g)->plateFood}; },
     [](PlayArea* g) { return as<EatingFood_PlayArea>(g)->mouthTarget; },
     true},
    {GameKind::EatingCompition,
     "the child's fruit to the plate",
     {650, 300},
     {384, 115},
     [](PlayArea* g) { return std::vector<engine::Node*>{as<EatingCompition_PlayArea>(g)->childFruit}; },
     [](PlayArea* g) { return as<EatingCompition_PlayArea>(g)->plateTarget; },
     true},
};

} // namespace

TEST_F(FrameFixture, EveryDemonstratedDragEndsInADropThatCounts) {
    for (const DemoCase& c : kDemos) {
        SCOPED_TRACE(c.what);
        PlayArea* game = open(c.kind, 4); // world 4 puts every garment in play
        ASSERT_NE(game, nullptr);
        const engine::Rect target = screenBox(c.target(game));
        const std::vector<engine::Node*> dragged = c.dragged(game);
        ASSERT_FALSE(dragged.empty());
        for (engine::Node* item : dragged) {
            ASSERT_NE(item, nullptr);
            bool met = false;
            for (int i = c.takenOnTheWay ? 0 : 100; i <= 100 && !met; ++i) {
                const float t = static_cast<float>(i) / 100.0f;
                const Point at{c.start.x + (c.end.x - c.start.x) * t, c.start.y + (c.end.y - c.start.y) * t};
                met = boxAt(item, at).intersectsRect(target);
            }
            EXPECT_TRUE(met) << describe(boxAt(item, c.end)) << " never meets " << describe(target);
        }
    }
}

namespace {

// The buttons that leave the round, on the screen.
std::vector<std::pair<const char*, engine::Rect>> leaveButtons(PlayArea* game) {
    std::vector<std::pair<const char*, engine::Rect>> out;
    const std::pair<const char*, engine::Node*> buttons[] = {
        {"back", game->levelBackItem}, {"level", game->levelItem}, {"next", game->nextItem}};
    for (const auto& [name, button] : buttons)
        if (button) out.push_back({name, screenBox(button)});
    return out;
}

struct Target {
    std::string name;
    engine::Rect box;
};

void add(std::vector<Target>& out, const std::string& name, engine::Node* node, std::optional<Point> at = {}) {
    ASSERT_NE(node, nullptr) << name;
    out.push_back({name, boxAt(node, at)});
}

// What the child touches in each game, where the game puts it for the touch.
// The germs game's tools wait off screen and come in to (100, 200).
std::vector<Target> playableTargets(GameKind kind, PlayArea* game) {
    std::vector<Target> out;
    switch (kind) {
    case GameKind::Rugby:
    case GameKind::Tennis:
    case GameKind::FootBall:
    case GameKind::BasketBall:
        add(out, "starter ball", starterBall(game), kind == GameKind::Tennis ? kTennisStarterLanding : kStarterLanding);
        break;
    case GameKind::Germs: {
        auto* g = as<Germs_PlayArea>(game);
        for (std::size_t i = 0; i < g->germs.size(); ++i)
            add(out, "germ " + std::to_string(i), g->germs[i], g->germSpots[i]);
        add(out, "dust cloth", g->dustCloth);
        add(out, "towel", g->towel, Point(100, 200));
        add(out, "spray", g->spray, Point(100, 200));
        break;
    }
    case GameKind::Washing: {
        auto* g = as<Washing_PlayArea>(game);
        add(out, "shut door", g->doorHitBox, kDoorBoxShut);
        add(out, "open door", g->doorHitBox, kDoorBoxOpen);
        for (auto [name, node] : {std::pair<const char*, engine::Node*>{"basket", g->basketUp},
                                  {"drum", g->drumHitBox},
                                  {"drawer", g->drawer},
                                  {"detergent", g->powderButton},
                                  {"switch", g->machineSwitch},
                                  {"tap", g->tap}})
            add(out, name, node);
        break;
    }
    case GameKind::Sewing: {
        auto* g = as<Sewing_PlayArea>(game);
        for (std::size_t i = 0; i < g->tornSpots.size(); ++i)
            add(out, "torn spot " + std::to_string(i), g->tornSpots[i]);
        add(out, "needle", g->needle);
        for (std::size_t k = 0; k < g->stickerThumbs.size(); ++k)
            add(out, "sticker " + std::to_string(k + 1), g->stickerThumbs[k]);
        break;
    }
    case GameKind::Iron: {
        auto* g = as<Iron_PlayArea>(game);
        for (auto [name, node] : {std::pair<const char*, engine::Node*>{"iron", g->iron},
                                  {"iron's box", g->ironHitBox},
                                  {"spray", g->spray},
                                  {"pile", g->pileBasket},
                                  {"board", g->boardHitBox}})
            add(out, name, node);
        break;
    }
    case GameKind::EatingFood: {
        auto* g = as<EatingFood_PlayArea>(game);
        add(out, "plate food", g->plateFood);
        add(out, "mouth", g->mouthTarget);
        break;
    }
    case GameKind::EatingCompition: {
        auto* g = as<EatingCompition_PlayArea>(game);
        add(out, "child's basket", g->childBasket);
        add(out, "plate", g->plate);
        break;
    }
    case GameKind::DressUp: {
        auto* g = as<DressUp_PlayArea>(game);
        for (std::size_t i = 0; i < g->categoryButtons.size(); ++i)
            add(out, "category " + std::to_string(i), g->categoryButtons[i].item);
        for (const WardrobeCategory* category :
             {&g->dressCategory, &g->goggalsCategory, &g->capCategory, &g->shoesCategory})
            for (engine::MenuItemImage* thumb : category->thumbs)
                if (thumb) add(out, "thumb " + std::to_string(thumb->tag()), thumb);
        break;
    }
    }
    return out;
}

} // namespace

// No middle of a thing the child touches, in any world, lies under a button
// that leaves the round.
TEST_F(FrameFixture, NoTargetsMiddleLiesUnderAButtonThatLeaves) {
    for (GameKind kind : frametest::kAllKinds)
        for (int world = 1; world <= 4; ++world) {
            SCOPED_TRACE(std::string(allFrameValues()[static_cast<std::size_t>(kind)].className) + " world " +
                         std::to_string(world));
            PlayArea* game = open(kind, world);
            ASSERT_NE(game, nullptr);
            const auto buttons = leaveButtons(game);
            ASSERT_FALSE(buttons.empty());
            for (const Target& target : playableTargets(kind, game))
                for (const auto& [buttonName, buttonBox] : buttons)
                    EXPECT_FALSE(buttonBox.containsPoint(centreOf(target.box)))
                        << target.name << " at " << describe(centreOf(target.box)) << " under the " << buttonName
                        << " button " << describe(buttonBox);
        }
}

namespace {

// A tool the child holds: its picture where it rests, and the box that takes
// the touch that picks it up.
struct ToolCase {
    GameKind kind;
    const char* what;
    NodeOf picture;
    NodeOf grabBox;
    std::optional<Point> restsAt;
};

const ToolCase kTools[] = {
    {GameKind::Iron, "iron", ironPart(&Iron_PlayArea::iron), ironPart(&Iron_PlayArea::ironHitBox), {}},
    {GameKind::Iron, "spray", ironPart(&Iron_PlayArea::spray), ironPart(&Iron_PlayArea::spray), {}},
    {GameKind::Germs, "towel", [](PlayArea* g) { return as<Germs_PlayArea>(g)->towel; },
     [](PlayArea* g) { return as<Germs_PlayArea>(g)->towel; }, Point(100, 200)},
    {GameKind::Germs, "spray", [](PlayArea* g) { return as<Germs_PlayArea>(g)->spray; },
     [](PlayArea* g) { return as<Germs_PlayArea>(g)->spray; }, Point(100, 200)},
    {GameKind::Sewing,
     "needle",
     [](PlayArea* g) { return as<Sewing_PlayArea>(g)->needle; },
     [](PlayArea* g) { return as<Sewing_PlayArea>(g)->needle; },
     {}},
    {GameKind::EatingCompition, "child's fruit",
     [](PlayArea* g) { return as<EatingCompition_PlayArea>(g)->childFruit; },
     [](PlayArea* g) { return as<EatingCompition_PlayArea>(g)->childBasket; }, Point(635, 200)},
};

} // namespace

// Every point of a resting tool's picture takes it, and no button that leaves
// the round covers any of it.
TEST_F(FrameFixture, EveryToolCanBeTakenAnywhereOnItsPicture) {
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(c.what);
        PlayArea* game = open(c.kind);
        ASSERT_NE(game, nullptr);
        engine::Node* pictureNode = c.picture(game);
        engine::Node* grabNode = c.grabBox(game);
        ASSERT_NE(pictureNode, nullptr);
        ASSERT_NE(grabNode, nullptr);
        const engine::Rect picture = boxAt(pictureNode, c.restsAt);
        const engine::Rect grab = boxAt(grabNode, pictureNode == grabNode ? c.restsAt : std::optional<Point>{});
        EXPECT_TRUE(grab.containsPoint({picture.minX(), picture.minY()}) &&
                    grab.containsPoint({picture.maxX(), picture.maxY()}))
            << "the picture " << describe(picture) << " sticks out of the box " << describe(grab);
        for (const auto& [buttonName, buttonBox] : leaveButtons(game))
            EXPECT_FALSE(overlap(picture, buttonBox))
                << "the " << buttonName << " button " << describe(buttonBox) << " covers " << describe(picture);
    }
}

// At the map's start no level point's middle lies under the fixed home button.
TEST_F(FrameFixture, TheMapsHomeButtonLeavesEveryLevelPointClear) {
    engine::Director::shared().runWithScene(GP_Map::scene());
    step();
    auto* map = dynamic_cast<GP_Map*>(runningScene()->children().front().get());
    ASSERT_NE(map, nullptr);
    const engine::Rect home = screenBox(map->homeItem());
    for (int level = 1; level <= GP_Map::kLevelCount; ++level) {
        const Point middle = centreOf(screenBox(map->levelItem(level)));
        EXPECT_FALSE(home.containsPoint(middle))
            << "level " << level << " at " << describe(middle) << " under the home button " << describe(home);
    }
}
