// Seeded rounds of the washing and the ironing game through the headless
// runner, driven through a pipe: the test reads each `dump` to find where
// the machine's parts, the garments and the drops are and plays as a quick
// child would, from the splash over the map to the result and the stored
// keys. A round left alone after Go runs out and earns nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One line of a dump, with its point on the screen (the parents' positions
// added up: every container of these scenes is at scale 1 and unturned).
struct DumpNode {
    int depth = 0;
    std::string type;
    int tag = -1;
    double x = 0, y = 0;
    double screenX = 0, screenY = 0;
    std::string scale;
    int z = 0;
    bool visible = false;
    int opacity = 0;
    std::string content;
};

std::optional<DumpNode> parseNode(const std::string& line) {
    static const std::regex kLine(R"re(^( *)(\w+) tag=(-?\d+) pos=\(([^,]+),([^)]+)\) scale=(\S+) rot=\S+ )re"
                                  R"re(z=(-?\d+) visible=(\w+) opacity=(\d+)(?: "(.*)")? actions=\d+$)re");
    std::smatch m;
    if (!std::regex_match(line, m, kLine)) return std::nullopt;
    DumpNode node;
    node.depth = static_cast<int>(m[1].length() / 2);
    node.type = m[2];
    node.tag = std::stoi(m[3]);
    node.x = std::stod(m[4]);
    node.y = std::stod(m[5]);
    node.scale = m[6];
    node.z = std::stoi(m[7]);
    node.visible = m[8] == "true";
    node.opacity = std::stoi(m[9]);
    node.content = m[10];
    return node;
}

std::string point(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", x, y);
    return text;
}

// The runner as a child process: commands in through a pipe, the event log
// out through another. Every batch of commands ends with an echo the test
// waits for, so what the batch printed is known.
class PipedRunner {
public:
    PipedRunner(int seed, const fs::path& dataDir) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            const std::string seedText = std::to_string(seed);
            execl(GRUBBLESTOMPS_SIM_PROGRAM, GRUBBLESTOMPS_SIM_PROGRAM, "--seed", seedText.c_str(), "--data-dir",
                  dataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
    }
    ~PipedRunner() {
        if (m_in) {
            std::fputs("quit\n", m_in);
            std::fclose(m_in);
        }
        if (m_out) std::fclose(m_out);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    bool started() const { return m_in && m_out && m_pid > 0; }

    // Runs the lines; returns what they printed.
    std::vector<std::string> run(const std::vector<std::string>& commands) {
        const std::string mark = "echo sync" + std::to_string(++m_batches);
        for (const std::string& command : commands)
            std::fprintf(m_in, "%s\n", command.c_str());
        std::fprintf(m_in, "%s\n", mark.c_str());
        std::fflush(m_in);
        std::vector<std::string> printed;
        char* buffer = nullptr;
        std::size_t size = 0;
        while (getline(&buffer, &size, m_out) > 0) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            const std::size_t at = line.find("] " + mark);
            if (at != std::string::npos && at + 2 + mark.size() == line.size()) break;
            printed.push_back(line);
            log += line + "\n";
        }
        std::free(buffer);
        return printed;
    }
    std::vector<std::string> run(const std::string& command) { return run(std::vector<std::string>{command}); }

    std::vector<DumpNode> dump() {
        std::vector<DumpNode> nodes;
        for (const std::string& line : run("dump")) {
            auto node = parseNode(line);
            if (!node) continue;
            nodes.push_back(*node);
        }
        std::vector<std::size_t> stack;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            while (!stack.empty() && nodes[stack.back()].depth >= nodes[i].depth)
                stack.pop_back();
            nodes[i].screenX = nodes[i].x + (stack.empty() ? 0 : nodes[stack.back()].screenX);
            nodes[i].screenY = nodes[i].y + (stack.empty() ? 0 : nodes[stack.back()].screenY);
            stack.push_back(i);
        }
        return nodes;
    }

    std::string log;

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
    int m_batches = 0;
};

std::vector<const DumpNode*> all(const std::vector<DumpNode>& nodes, const std::string& content, int z = -1000) {
    std::vector<const DumpNode*> out;
    for (const DumpNode& n : nodes)
        if (n.content == content && (z == -1000 || n.z == z)) out.push_back(&n);
    return out;
}
const DumpNode& one(const std::vector<DumpNode>& nodes, const std::string& content, int z = -1000) {
    auto found = all(nodes, content, z);
    if (found.empty()) throw std::runtime_error("no " + content + " in the dump");
    return *found.front();
}
// The layer's garments (tags 1001 to 4003).
std::vector<const DumpNode*> garments(const std::vector<DumpNode>& nodes) {
    std::vector<const DumpNode*> out;
    for (const DumpNode& n : nodes)
        if (n.depth == 2 && n.tag > 1000 && n.tag < 5000) out.push_back(&n);
    return out;
}
std::string tapAt(const DumpNode& n) {
    return "tap " + point(n.x, n.y);
}

struct Game {
    const char* className;
    int levelInWorld1;
    int levelInWorld4;
    // The clock label's point in this game's display.
    double clockX, clockY;
};
const Game kWashing{"Washing_PlayArea", 3, 29, 140, 822.5};
const Game kIron{"Iron_PlayArea", 5, 27, 140, 822.5};

struct Round {
    const Game* game;
    int world;
    int seed;
    int level() const { return world == 1 ? game->levelInWorld1 : game->levelInWorld4; }
};

void PrintTo(const Round& round, std::ostream* out) {
    *out << round.game->className << " world " << round.world;
}

class GarmentRunnerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "garment-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // From the splash to the level's scene, a little before Go.
    void openLevel(PipedRunner& runner, int level, const char* className) {
        runner.run({"store-set Game_Level int " + std::to_string(level - 1), "wait 0.5", "tap 398 177", "wait 5",
                    "tap 434 300", "wait 4"});
        for (const DumpNode& n : runner.dump())
            if (n.type == "MenuItemImage" && n.tag == 1000 + level) {
                runner.run({"tap " + point(n.screenX, n.screenY), "wait 2.5"});
                break;
            }
        ASSERT_NE(runner.log.find(std::string("] scene ") + className + "\n"), std::string::npos) << runner.log;
    }

    // The seconds on the round clock, as the dump shows them.
    static int clockSeconds(const std::vector<DumpNode>& nodes, const Game& game) {
        for (const DumpNode& n : nodes)
            if (n.type == "Label" && n.x == game.clockX && n.y == game.clockY) return std::stoi(n.content);
        return -1;
    }

    void playWashing(PipedRunner& r);
    void playIron(PipedRunner& r);

    // The result: completion, the pop-up's score and the stored keys.
    struct Result {
        bool completed = false;
        int score = -1;
        int secondsLeft = -1;
        std::map<std::string, std::string> stored;
    };
    Result readResult(PipedRunner& r, const Game& game) {
        r.run("wait 3.5");
        Result result;
        std::vector<DumpNode> nodes = r.dump();
        result.secondsLeft = clockSeconds(nodes, game);
        for (const DumpNode& n : nodes) {
            if (n.type == "Label" && n.visible && n.content == "Level Completed") result.completed = true;
            if (n.type == "Label" && n.content.rfind("Score : ", 0) == 0) result.score = std::stoi(n.content.substr(8));
        }
        for (const std::string& line : r.run("store")) {
            std::smatch entry;
            if (std::regex_match(line, entry, std::regex("(Game\\w+) int (-?\\d+)")))
                result.stored[entry[1]] = entry[2];
        }
        return result;
    }

    fs::path m_dir;
};

// Door, loading, door, drawer, detergent, drawer, switch, wash, dry, switch,
// door, unloading: each from where the dump shows the thing.
class GarmentRunnerTest : public GarmentRunnerFixture, public ::testing::WithParamInterface<Round> {};

void GarmentRunnerFixture::playWashing(PipedRunner& r) {
    r.run("wait 4.1"); // Go comes 4 s after the build
    std::vector<DumpNode> g = r.dump();
    // The two hidden hands at z 0 are the door's box (built first) and the drum's.
    auto boxes = all(g, "Hand_Hint.png", 0);
    ASSERT_EQ(boxes.size(), 2u);
    const DumpNode drum = *boxes[1];
    const DumpNode basket = one(g, "Washing_Basket_Up.png");
    const DumpNode drawer = one(g, "Washing_Box_Close.png");
    const DumpNode powder = one(g, "Washing_Powder_Btn.png");
    const DumpNode machineSwitch = one(g, "Washing_On.png");
    const DumpNode tap = one(g, "Washing_Tap_Normal.png");
    int inPlay = 0;
    for (const DumpNode* garment : garments(g))
        inPlay += garment->scale != "0";

    r.run({tapAt(*boxes[0]), "frames 1"});
    for (int i = 0; i < inPlay; ++i)
        r.run({"drag " + point(basket.x, basket.y) + " " + point(drum.x, drum.y) + " 0.25", "frames 1"});
    g = r.dump();
    r.run({tapAt(*all(g, "Hand_Hint.png", 0)[0]), "frames 1", tapAt(drawer), "frames 1", tapAt(powder), "frames 1"});
    // The drawer shuts only once the hand shows again after the pouring.
    for (int i = 0; i < 40 && !one(r.dump(), "Hand_Hint.png", 40).visible; ++i)
        r.run("frames 6");
    r.run({tapAt(drawer), "frames 1", tapAt(machineSwitch), "frames 1"});
    for (int run = 0; run < 2; ++run) {
        r.run({"down " + point(tap.x, tap.y), "frames 30"});
        for (int i = 0; i < 100 && all(r.dump(), "DONE").empty(); ++i)
            r.run("frames 6");
        r.run({"up " + point(tap.x, tap.y), "frames 2"});
    }
    r.run({tapAt(machineSwitch), "frames 1"});
    r.run({tapAt(*all(r.dump(), "Hand_Hint.png", 0)[0]), "frames 1"});
    // The clean garments lie in the drum, in front of its pictures (z 16).
    for (int i = 0; i < 20; ++i) {
        g = r.dump();
        const DumpNode* inside = nullptr;
        for (const DumpNode* garment : garments(g))
            if (garment->z == 16) inside = garment;
        if (!inside) break;
        r.run({tapAt(*inside), "frames 1"});
    }
}

// Each garment: from the pile to the board, spray over the drops still dry,
// iron over the garment, fold it with taps.
void GarmentRunnerFixture::playIron(PipedRunner& r) {
    r.run("wait 5.1"); // Go comes 5 s after the build
    std::vector<DumpNode> g = r.dump();
    const DumpNode pile = one(g, "Iron_Basket.png");
    // The two hidden hands at z 0 are the iron's box (built first) and the board's.
    auto boxes = all(g, "Hand_Hint.png", 0);
    ASSERT_EQ(boxes.size(), 2u);
    const DumpNode board = *boxes[1];
    const DumpNode spray = one(g, "Iron_Spray_Move.png");
    const DumpNode iron = one(g, "Iron.png");
    const std::map<int, int> foldTaps = {{1, 3}, {2, 4}, {3, 1}, {4, 2}};
    for (int garment = 0; garment < 14; ++garment) {
        g = r.dump();
        const DumpNode* top = nullptr;
        for (const DumpNode* n : garments(g))
            if (n->x == pile.x && n->y == pile.y && n->scale != "0" && (!top || n->z > top->z)) top = n;
        if (!top) break;
        const int kind = top->tag / 1000;
        r.run({"drag " + point(pile.x, pile.y) + " " + point(board.x, board.y) + " 0.3", "frames 20"});

        r.run("down " + point(spray.x, spray.y));
        double fx = spray.x, fy = spray.y;
        for (int pass = 0; pass < 40; ++pass) {
            const std::vector<DumpNode> nodes = r.dump();
            const DumpNode* driest = nullptr;
            for (const DumpNode& n : nodes)
                if (n.content.rfind("Water_Drop", 0) == 0 && n.opacity <= 149 &&
                    (!driest || n.opacity < driest->opacity))
                    driest = &n;
            if (!driest) break;
            std::vector<std::string> moves;
            for (int k = 1; k <= 6; ++k) {
                moves.push_back("move " + point(fx + (driest->x - fx) * k / 6, fy + (driest->y - fy) * k / 6));
                moves.push_back("frames 1");
            }
            fx = driest->x;
            fy = driest->y;
            for (int k = 0; k < (150 - driest->opacity + 4) / 5; ++k) {
                moves.push_back("move " + point(fx + (k % 2 ? 2 : -2), fy));
                moves.push_back("frames 1");
            }
            r.run(moves);
        }
        r.run("up " + point(fx, fy));

        std::vector<std::string> ironing = {"down " + point(iron.x, iron.y)};
        for (int k = 1; k <= 8; ++k) {
            ironing.push_back("move " +
                              point(iron.x + (board.x - iron.x) * k / 8, iron.y + (board.y - iron.y) * k / 8));
            ironing.push_back("frames 1");
        }
        for (int k = 0; k < 56; ++k) {
            ironing.push_back("move " + point(board.x + (k % 2 ? 15 : -15), board.y));
            ironing.push_back("frames 1");
        }
        ironing.push_back("up " + point(board.x, board.y));
        ironing.push_back("frames 1");
        r.run(ironing);
        for (int k = 0; k < foldTaps.at(kind); ++k)
            r.run({"tap " + point(board.x, board.y), "frames 1"});
    }
}

TEST_P(GarmentRunnerTest, AQuickChildFinishesEarlyWithThreeStars) {
    const Round& round = GetParam();
    const Game& game = *round.game;
    PipedRunner runner(round.seed, m_dir / "data");
    ASSERT_TRUE(runner.started());
    openLevel(runner, round.level(), game.className);
    if (&game == &kWashing)
        playWashing(runner);
    else
        playIron(runner);
    const Result result = readResult(runner, game);
    const std::string level = std::to_string(round.level());

    EXPECT_TRUE(result.completed) << runner.log.substr(runner.log.size() > 6000 ? runner.log.size() - 6000 : 0);
    // The round ended early: no time-up line, the clock stopped where it stood.
    EXPECT_EQ(runner.log.find("\"Lets_See_Who_Is_The_Best.m4a\""), std::string::npos);
    if (&game == &kWashing) {
        EXPECT_GE(result.secondsLeft, 80);
        EXPECT_EQ(result.score, 80 + result.secondsLeft) << "a point a second from 200";
    } else {
        EXPECT_GE(result.secondsLeft, 60);
        const int count = round.world == 1 ? 5 : 12;
        EXPECT_EQ(result.score, 50 * count) << "every garment with more than 60 s left";
    }
    EXPECT_EQ(result.stored.at("Game" + level + "_Star"), "3");
    EXPECT_EQ(result.stored.at("Game" + level + "_Score"), std::to_string(result.score));
    EXPECT_EQ(result.stored.at("Game_Level"), level);
    EXPECT_NE(runner.log.find("platform-log GarmentPile D Random Cloth Generate Complete"), std::string::npos);
}

TEST_F(GarmentRunnerFixture, ARoundLeftAloneRunsOutWithNoStar) {
    for (const Game* game : {&kWashing, &kIron}) {
        SCOPED_TRACE(game->className);
        PipedRunner runner(7, m_dir / game->className);
        ASSERT_TRUE(runner.started());
        openLevel(runner, game->levelInWorld1, game->className);
        // Past time-up (121 s after Go), then the result 3 s later.
        runner.run("wait 127");
        const Result result = readResult(runner, *game);
        const std::string level = std::to_string(game->levelInWorld1);

        EXPECT_FALSE(result.completed);
        EXPECT_NE(runner.log.find("\"Lets_See_Who_Is_The_Best.m4a\""), std::string::npos);
        EXPECT_NE(runner.log.find("\"Level_Fail.m4a\""), std::string::npos);
        EXPECT_EQ(result.secondsLeft, 0);
        // Washing's score fell by one a second for 120 s; ironing earned nothing.
        EXPECT_EQ(result.score, game == &kWashing ? 80 : 0);
        EXPECT_EQ(result.stored.count("Game" + level + "_Star"), 0u);
        EXPECT_EQ(result.stored.at("Game_Level"), std::to_string(game->levelInWorld1 - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Garments, GarmentRunnerTest,
                         ::testing::Values(Round{&kWashing, 1, 3031}, Round{&kWashing, 4, 3034}, Round{&kIron, 1, 5051},
                                           Round{&kIron, 4, 5054}),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             std::string name = info.param.game->className;
                             return name.substr(0, name.find('_')) + "_World" + std::to_string(info.param.world);
                         });

} // namespace
