// The dress-up game and the four sports played from the dump, and the table
// of the games' players.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace runner {

// --- Dress-up ------------------------------------------------------------------

namespace {

// The category buttons in the order played.
constexpr std::array<const char*, 4> kCategoryButtons = {"Dressup_Dress_Btn.png", "Dressup_Goggals_Btn.png",
                                                         "Dressup_Cap_Btn.png", "Dressup_Shoes_Btn.png"};

// The thumbs of the strip on show that stand on the screen, left to right.
std::vector<const DumpNode*> thumbsOnShow(const Dump& nodes) {
    std::vector<const DumpNode*> thumbs;
    for (const DumpNode& node : nodes) {
        if (node.parent < 0 || nodes[static_cast<std::size_t>(node.parent)].type != "YulScrollingMenu") continue;
        // "DressUp_Girl_Dress1_Thumb.png" and the like.
        const std::string& image = node.content;
        if (!node.shown || image.rfind("DressUp_Girl_", 0) != 0 || image.size() < 10 ||
            image.compare(image.size() - 10, 10, "_Thumb.png") != 0)
            continue;
        if (node.screenX < 0 || node.screenX > 768) continue;
        thumbs.push_back(&node);
    }
    std::sort(thumbs.begin(), thumbs.end(),
              [](const DumpNode* a, const DumpNode* b) { return a->screenX < b->screenX; });
    return thumbs;
}

} // namespace

// Two thumbs of the strip on show in turn, a quarter second apart: every tap
// puts an item on.
void playDressUp(RunnerSession& session) {
    for (std::size_t category = 0; category < kCategoryButtons.size(); ++category) {
        if (category > 0) {
            const Dump nodes = session.dump();
            const DumpNode* button = withImage(nodes, kCategoryButtons[category]);
            ASSERT_NE(button, nullptr) << kCategoryButtons[category];
            session.send({tapAt(*button), "wait 0.3"});
        }
        const Dump nodes = session.dump();
        const std::vector<const DumpNode*> thumbs = thumbsOnShow(nodes);
        ASSERT_GE(thumbs.size(), 2u) << "category " << category;
        std::vector<std::string> taps;
        for (int i = 0; i < 10; ++i) {
            taps.push_back(tapAt(*thumbs[i % 2]));
            taps.push_back("wait 0.25");
        }
        session.send(taps);
    }
}

// --- Sports --------------------------------------------------------------------

namespace {

constexpr int kStarterZ = 60;
// Balls are tapped on their way down below the throwers (whose boxes take a
// tap for nothing) and above the bottom edge.
constexpr float kLowestBall = 40;
constexpr float kHighestBall = 430;
// A tap's ripple (90 x 90) that touches a bomb (80 x 80) blows it up.
constexpr float kBombClearance = 100;

// The sport's word from the game layer's class ("Rugby" of "Rugby_PlayArea").
std::string sportWord(const Dump& nodes) {
    for (const DumpNode& node : nodes)
        if (node.depth == 1 && node.type.size() > 9 && node.type.compare(node.type.size() - 9, 9, "_PlayArea") == 0)
            return node.type.substr(0, node.type.size() - 9);
    return {};
}

bool inFlight(const DumpNode& node) {
    return node.visible && node.actions > 0 && node.scaleX > 0.3f && node.screenX > -100 && node.screenX < 900;
}

} // namespace

void tapStarterBall(RunnerSession& session) {
    Dump nodes = session.dump();
    const std::string ball = sportWord(nodes) + "_Ball_Game.png";
    // It jumps in from the thrower and lies still where the hand points.
    const DumpNode* starter = nullptr;
    for (int looks = 0; looks < 200 && !starter && session.ok(); ++looks) {
        starter = findNode(nodes, [&](const DumpNode& n) {
            return n.content == ball && n.z == kStarterZ && n.visible && n.actions == 0 && n.scaleX >= 1;
        });
        if (!starter) nodes = session.dumpAfter({"frames 3"});
    }
    ASSERT_NE(starter, nullptr) << "no StarterBall came to rest";
    session.send(tapAt(*starter));
    ASSERT_TRUE(waitForGo(session)) << "no Go after the StarterBall";
}

void tapBallsUntilTimeUp(RunnerSession& session) {
    // Each round of taps and the next look go in one batch.
    Dump nodes = session.dump();
    const std::string word = sportWord(nodes);
    const std::string ball = word + "_Ball_Game.png";
    const std::string bomb = word + "_Bomb.png";
    for (int looks = 0; looks < 6000 && session.ok() && !timeUp(session); ++looks) {
        std::vector<const DumpNode*> bombs;
        for (const DumpNode& node : nodes)
            if (node.content == bomb && inFlight(node)) bombs.push_back(&node);
        std::vector<std::string> taps;
        for (const DumpNode& node : nodes) {
            if (node.content != ball || !inFlight(node) || node.z == kStarterZ) continue;
            if (node.screenY < kLowestBall || node.screenY > kHighestBall) continue;
            bool nearBomb = false;
            for (const DumpNode* b : bombs)
                nearBomb = nearBomb || (std::abs(b->screenX - node.screenX) < kBombClearance &&
                                        std::abs(b->screenY - node.screenY) < kBombClearance);
            if (!nearBomb) taps.push_back(tapAt(node));
        }
        taps.push_back("frames 2");
        nodes = session.dumpAfter(taps);
    }
}

// --- The table -----------------------------------------------------------------

namespace {

void playSports(RunnerSession& session) {
    tapStarterBall(session);
    tapBallsUntilTimeUp(session);
}

struct GamePlayer {
    std::string_view className;
    std::string_view kind;
    Player play;
};

constexpr std::array<GamePlayer, 11> kPlayers = {{
    {"Rugby_PlayArea", "sports", playSports},
    {"Tennis_PlayArea", "sports", playSports},
    {"FootBall_PlayArea", "sports", playSports},
    {"BasketBall_PlayArea", "sports", playSports},
    {"Germs_PlayArea", "care", playGerms},
    {"Washing_PlayArea", "care", playWashing},
    {"Sewing_PlayArea", "care", playSewing},
    {"Iron_PlayArea", "care", playIron},
    {"EatingFood_PlayArea", "eating", [](RunnerSession& session) { playFeeding(session, false); }},
    {"EatingCompition_PlayArea", "eating", [](RunnerSession& session) { playRace(session, false); }},
    {"DressUp_PlayArea", "dress-up", playDressUp},
}};

const GamePlayer* gameOf(std::string_view className) {
    for (const GamePlayer& game : kPlayers)
        if (game.className == className) return &game;
    return nullptr;
}

} // namespace

Player playerFor(std::string_view className) {
    const GamePlayer* game = gameOf(className);
    return game ? game->play : nullptr;
}

std::string_view gameKind(std::string_view className) {
    const GamePlayer* game = gameOf(className);
    return game ? game->kind : std::string_view();
}

} // namespace runner
