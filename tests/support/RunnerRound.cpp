#include "support/RunnerRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace runner {

namespace {

// The splash's play picture and the title's Play button.
constexpr const char* kSplashPlay = "tap 398 177";
constexpr const char* kTitlePlay = "tap 434 300";

// A level point is tapped once it stands between these screen heights: clear
// of the screen's edges and of the map's home button in the upper left.
constexpr float kLowestTap = 100;
constexpr float kHighestTap = 780;
constexpr float kScrollTarget = 420;
// Map drags run down the left edge, where no level point lies, at 20 units
// a frame (a move of a unit or less scrolls nothing), 800 at most a drag.
constexpr float kDragX = 20;
constexpr float kDragStep = 20;
constexpr int kMostDragSteps = 40;

// The class name of the last scene that came after `from` in the log.
std::string sceneAfter(const RunnerSession& session, std::size_t from) {
    const std::string marker = "] scene ";
    const std::size_t at = session.log.rfind(marker);
    if (at == std::string::npos || at < from) return {};
    const std::size_t start = at + marker.size();
    return session.log.substr(start, session.log.find('\n', start) - start);
}

// Steps a tenth of a second at a time (at most `maxSteps`) until a scene
// has come after `from`, `wanted` when named; returns the class name of the last.
std::string stepUntilScene(RunnerSession& session, std::size_t from, int maxSteps, const std::string& wanted = {}) {
    std::string scene = sceneAfter(session, from);
    for (int i = 0; (scene.empty() || (!wanted.empty() && scene != wanted)) && i < maxSteps && session.ok(); ++i) {
        session.send("frames 6");
        scene = sceneAfter(session, from);
    }
    return scene;
}

// Drags the map by `by` units (up, towards level 1, when positive).
void dragMap(RunnerSession& session, float by) {
    const int steps = std::clamp(static_cast<int>(std::abs(by) / kDragStep), 1, kMostDragSteps);
    const float step = by > 0 ? kDragStep : -kDragStep;
    float y = by > 0 ? 100 : 924;
    std::vector<std::string> drag = {"down " + point(kDragX, y)};
    for (int i = 0; i < steps; ++i) {
        y += step;
        drag.push_back("move " + point(kDragX, y));
        drag.push_back("frames 1");
    }
    drag.push_back("up " + point(kDragX, y));
    drag.push_back("frames 1");
    session.send(drag);
}

bool isVerdict(const DumpNode& node) {
    return node.type == "Label" && node.visible &&
           (node.content == "Level Completed" || node.content == "Level Failed");
}

} // namespace

bool startAtMap(RunnerSession& session, int completedLevels) {
    const std::size_t from = session.log.size();
    session.send(
        {"store-set Game_Level int " + std::to_string(completedLevels), "wait 0.5", kSplashPlay, "wait 5", kTitlePlay});
    return stepUntilScene(session, from, 20, "GP_Map") == "GP_Map";
}

std::string openLevel(RunnerSession& session, int level) {
    // The newest level's highlight comes after the glide; the drag scroll is on from then.
    for (int i = 0; i < 40 && session.sceneLog().find("\"Gp_Map_Magical.m4a\"") == std::string_view::npos; ++i)
        session.send("frames 6");
    for (int drags = 0; drags < 10 && session.ok(); ++drags) {
        const Dump map = session.dump();
        const DumpNode* item = findNode(map, [&](const DumpNode& n) {
            return n.type == "MenuItemImage" && n.tag == 1000 + level && n.content == "Map_Blank.png";
        });
        if (!item) {
            ADD_FAILURE() << "no point of level " << level << " on the screen";
            return {};
        }
        if (item->screenY < kLowestTap || item->screenY > kHighestTap) {
            dragMap(session, kScrollTarget - item->screenY);
            continue;
        }
        const std::size_t from = session.log.size();
        session.send(tapAt(*item));
        return stepUntilScene(session, from, 40);
    }
    ADD_FAILURE() << "the map did not scroll to level " << level;
    return {};
}

bool waitFor(RunnerSession& session, const std::string& text, double maxSeconds) {
    for (double waited = 0; waited < maxSeconds && session.ok(); waited += 0.1)
        for (const std::string& line : session.send("wait 0.1"))
            if (line.find(text) != std::string::npos) return true;
    return false;
}

bool waitForGo(RunnerSession& session, double maxSeconds) {
    const std::string go = "\"Go.m4a\"";
    return session.sceneLog().find(go) != std::string_view::npos || waitFor(session, go, maxSeconds);
}

bool timeUp(const RunnerSession& session) {
    return session.sceneLog().find("\"Lets_See_Who_Is_The_Best.m4a\"") != std::string_view::npos;
}

std::vector<std::string> tapsEvery(double x, double y, double seconds) {
    constexpr int kFramesPerTap = 3; // 0.05 s at 60 frames a second
    std::vector<std::string> commands;
    for (int frame = 0; frame + kFramesPerTap <= static_cast<int>(seconds * 60 + 0.5); frame += kFramesPerTap) {
        commands.push_back("tap " + point(x, y));
        commands.push_back("frames " + std::to_string(kFramesPerTap - 1));
    }
    return commands;
}

std::vector<std::string> cancelledDrag(double x1, double y1, double x2, double y2) {
    return {"down " + point(x1, y1),
            "frames 1",
            "move " + point((x1 + x2) / 2, (y1 + y2) / 2),
            "frames 1",
            "move " + point(x2, y2),
            "frames 2",
            "cancel " + point(x2, y2)};
}

Dump frameUntil(RunnerSession& session, const std::function<bool(const Dump&)>& ready, int maxFrames) {
    Dump nodes = session.dump();
    for (int frames = 0; !ready(nodes) && frames < maxFrames && session.ok(); ++frames)
        nodes = session.dumpAfter({"frames 1"});
    EXPECT_TRUE(ready(nodes)) << "waited " << maxFrames << " frames";
    return nodes;
}

std::map<std::string, std::string> storedIntegers(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> stored;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string name, type, value, more;
        if (!(words >> name >> type >> value) || words >> more) continue;
        if (name.rfind("Game", 0) != 0 || type != "int") continue;
        if (value.empty() || value.find_first_not_of("-0123456789") != std::string::npos) continue;
        stored[name] = value;
    }
    return stored;
}

std::map<std::string, std::string> storedIntegers(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return storedIntegers(lines);
}

RoundResult readResult(RunnerSession& session) {
    RoundResult result;
    for (const DumpNode& node : session.dump()) {
        if (isVerdict(node)) result.verdict = node.content;
        if (node.type == "Label" && node.visible && node.content.rfind("Score : ", 0) == 0)
            result.score = std::stoi(node.content.substr(8));
        if (node.content == "PopUp_Star_Fill.png" && node.visible && node.opacity > 0) ++result.stars;
    }
    result.stored = storedIntegers(session.send("store"));
    return result;
}

RoundResult awaitResult(RunnerSession& session, double maxSeconds) {
    // Each wait and the next look go in one batch.
    Dump nodes = session.dump();
    for (double waited = 0; waited <= maxSeconds && session.ok(); waited += 0.5) {
        if (std::any_of(nodes.begin(), nodes.end(), isVerdict)) {
            // The third star lands 1.5 s after the pop-up opens.
            session.send("wait 1.6");
            return readResult(session);
        }
        nodes = session.dumpAfter({"wait 0.5"});
    }
    return {};
}

bool backToMap(RunnerSession& session) {
    const Dump nodes = session.dump();
    const DumpNode* level = findNode(nodes, [&](const DumpNode& n) {
        return n.type == "MenuItemImage" && n.content == "PopUp_Level.png" && n.shown;
    });
    if (!level) return false;
    const std::size_t from = session.log.size();
    session.send(tapAt(*level));
    return stepUntilScene(session, from, 10, "GP_Map") == "GP_Map";
}

} // namespace runner
