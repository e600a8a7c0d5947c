// A full seeded round of the feeding game and of the eating race through the
// headless runner, from the splash over the title and the map to the result,
// played from the runner's dump as a quick child plays: the tutorial, then a
// minute of play. And each round left alone once its tutorial has started it.

#include "game/eating/SimSession.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;
using simsession::DumpNode;
using simsession::SimSession;

namespace {

// The round has ended (time-up, or a full bar in the race).
bool roundOver(const SimSession& sim) {
    return sim.log().find("\"Lets_See_Who_Is_The_Best.m4a\"") != std::string::npos;
}

struct Result {
    int score = -1;
    std::string label;
    std::map<std::string, int> stored;
};

// --- Feeding game -------------------------------------------------------------

// What the feeding game's screen shows, read from a dump.
struct FeedingView {
    int wish = -1; // food number 1-10 in the bubble, -1 while it is closed
    bool foodOnPlate = false;
    std::vector<std::pair<float, float>> wishedThumbs; // screen points of the wished food's thumbs
};

FeedingView readFeeding(const std::vector<DumpNode>& nodes) {
    static const std::regex kThumb(R"(EG_Food(\d+)_Thumb\.png)");
    static const std::regex kPlateFood(R"(EG_Food\d+_1_Anim\.png)");
    FeedingView view;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const DumpNode& node = nodes[i];
        std::smatch m;
        if (node.content == "Think_Box.png" && node.visible && node.scale > 0.0f) {
            for (std::size_t j = i + 1; j < nodes.size() && nodes[j].depth > node.depth; ++j)
                if (std::regex_match(nodes[j].content, m, kThumb)) view.wish = std::stoi(m[1]);
        }
        if (std::regex_match(node.content, kPlateFood) && node.visible && node.x == 434 && node.y < 90)
            view.foodOnPlate = true;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const DumpNode& node = nodes[i];
        if (view.wish < 0 || node.tag != 1000 + view.wish || node.parent < 0) continue;
        if (nodes[static_cast<std::size_t>(node.parent)].type != "Layer") continue;
        // A thumb half out of the screen is tapped on the part that shows
        // (its box is 110 high).
        auto point = simsession::screenPoint(nodes, static_cast<int>(i));
        const float tapY = std::clamp(point.second, 12.0f, 1012.0f);
        if (std::abs(tapY - point.second) <= 45) view.wishedThumbs.push_back({point.first, tapY});
    }
    return view;
}

// Plays until the round is over (or the tutorial alone): feeds the food on
// the plate, else taps the wished food once it is in reach, else looks again
// a moment later. A child's reaction of a quarter second once the wished
// food shows, then a tap where it is by then, and a quick drag.
void playFeeding(SimSession& sim, bool tutorialOnly) {
    bool spotted = false;
    for (int moves = 0; moves < 3000 && sim.alive() && !roundOver(sim); ++moves) {
        const FeedingView view = readFeeding(sim.dump());
        if (view.foodOnPlate) {
            sim.run("drag 434 130 434 430 0.3\nwait 0.1");
            if (tutorialOnly) return;
        } else if (view.wish > 0 && !view.wishedThumbs.empty() && !spotted) {
            sim.run("wait 0.25");
            spotted = true;
        } else if (view.wish > 0 && !view.wishedThumbs.empty()) {
            const auto [x, y] = view.wishedThumbs.front();
            sim.run("tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.1");
            spotted = false;
        } else {
            sim.run("wait 0.1");
        }
    }
}

// --- Eating race --------------------------------------------------------------

// Where the child's fruit is, read from a dump: on the plate, in the basket
// (ready to take), or elsewhere (sliding back).
enum class Fruit { OnPlate, InBasket, Elsewhere };

Fruit readRace(const std::vector<DumpNode>& nodes) {
    static const std::regex kFruit(R"(EC_Fruit\d_Part\d\.png)");
    for (const DumpNode& node : nodes) {
        // The child's fruit: the girl's lies at z 7, the plate's drop target is hidden.
        if (!node.visible || node.z < 30 || !std::regex_match(node.content, kFruit)) continue;
        if (node.x == 384 && node.y == 120) return Fruit::OnPlate;
        if (node.x == 635 && node.y == 200) return Fruit::InBasket;
    }
    return Fruit::Elsewhere;
}

// Carries a fruit to the plate and bites it up, fruit after fruit, until the
// race is over (or the tutorial's fruit alone): a drag of 0.3 s, five bites
// a second.
void playRace(SimSession& sim, bool tutorialOnly) {
    for (int moves = 0; moves < 3000 && sim.alive() && !roundOver(sim); ++moves) {
        switch (readRace(sim.dump())) {
        case Fruit::OnPlate: {
            const std::string out = sim.run("tap 384 100\nwait 0.17");
            if (tutorialOnly && out.find("\"Bite.m4a\"") != std::string::npos && readRace(sim.dump()) != Fruit::OnPlate)
                return;
            break;
        }
        case Fruit::InBasket: {
            // Before Go the touch is off: look again later.
            const std::string out = sim.run("drag 635 200 384 120 0.3\nwait 0.05");
            if (out.find("\"FruitGoingToPlate.m4a\"") == std::string::npos) sim.run("wait 0.2");
            break;
        }
        case Fruit::Elsewhere:
            sim.run("wait 0.1");
            break;
        }
    }
}

// One level of each game: how it is played, and the voice of the tutorial's
// first move.
struct Round {
    const char* className;
    int level;
    int seed;
    void (*play)(SimSession& sim, bool tutorialOnly);
    const char* tutorialVoice;
};

const Round kRounds[] = {
    {"EatingFood_PlayArea", 6, 611, playFeeding, "\"EG_Food3.m4a\""}, // the biscuit
    {"EatingCompition_PlayArea", 7, 711, playRace, "\"FruitGoingToPlate.m4a\""},
};

void PrintTo(const Round& round, std::ostream* out) {
    *out << round.className;
}

class EatingRunnerTest : public ::testing::TestWithParam<Round> {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        std::string pattern = (fs::temp_directory_path() / "eating-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // From the splash to the level's scene: the map's level point is found in
    // its dump.
    static bool openLevel(SimSession& sim, int level, const std::string& className) {
        sim.run("store-set Game_Level int " + std::to_string(level - 1));
        sim.run("wait 0.5\ntap 398 177\nwait 5\ntap 434 300\nwait 4");
        const std::vector<DumpNode> map = sim.dump();
        for (std::size_t i = 0; i < map.size(); ++i) {
            if (map[i].type != "MenuItemImage" || map[i].tag != 1000 + level) continue;
            const auto [x, y] = simsession::screenPoint(map, static_cast<int>(i));
            const std::string out = sim.run("tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2.2");
            return out.find("] scene " + className + "\n") != std::string::npos;
        }
        return false;
    }

    // The pop-up's score and result once the round is over, and the stored keys.
    static Result readResult(SimSession& sim) {
        Result result;
        sim.run("wait 4");
        for (const DumpNode& node : sim.dump()) {
            if (node.content.rfind("Score : ", 0) == 0) result.score = std::stoi(node.content.substr(8));
            if (node.content == "Level Completed" || node.content == "Level Failed") result.label = node.content;
        }
        std::istringstream lines(sim.run("store"));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string key, type;
            int value = 0;
            if (words >> key >> type >> value && type == "int") result.stored[key] = value;
        }
        return result;
    }

    fs::path m_dir;
};

TEST_P(EatingRunnerTest, ARoundPlayedFromTheDumpReachesThreeStars) {
    const Round& round = GetParam();
    SimSession sim(GRUBBLESTOMPS_SIM_PROGRAM, round.seed, m_dir / "data");
    ASSERT_TRUE(openLevel(sim, round.level, round.className)) << sim.log().substr(0, 3000);
    round.play(sim, false);
    ASSERT_TRUE(roundOver(sim));
    // The tutorial's move came first and started the countdown.
    EXPECT_LT(sim.log().find(round.tutorialVoice), sim.log().find("\"Three_3.m4a\""));
    Result result = readResult(sim);
    const std::string level = std::to_string(round.level);
    EXPECT_GT(result.score, 0);
    EXPECT_EQ(result.label, "Level Completed");
    EXPECT_EQ(result.stored["Game" + level + "_Star"], 3);
    EXPECT_EQ(result.stored["Game" + level + "_Score"], result.score);
    EXPECT_EQ(result.stored["Game_Level"], round.level);
}

// The round starts only once the tutorial is played; left alone from then
// on (the meal or fruit, the countdown, then 61 s), it earns nothing.
TEST_P(EatingRunnerTest, ARoundLeftAloneAfterItsTutorialEarnsNothing) {
    const Round& round = GetParam();
    SimSession sim(GRUBBLESTOMPS_SIM_PROGRAM, round.seed + 1, m_dir / "data");
    ASSERT_TRUE(openLevel(sim, round.level, round.className));
    round.play(sim, true);
    sim.run("wait 70");
    ASSERT_TRUE(roundOver(sim));
    Result result = readResult(sim);
    const std::string level = std::to_string(round.level);
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.label, "Level Failed");
    EXPECT_EQ(result.stored.count("Game" + level + "_Star"), 0u);
    EXPECT_EQ(result.stored["Game_Level"], round.level - 1);
}

INSTANTIATE_TEST_SUITE_P(Eating, EatingRunnerTest, ::testing::ValuesIn(kRounds),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             std::string name = info.param.className;
                             return name.substr(0, name.find('_'));
                         });

} // namespace
