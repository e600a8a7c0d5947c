// The feeding game and the eating race played from the dump, their
// tutorials first (the countdown starts only once the tutorial is played).

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace runner {

// --- Feeding game -------------------------------------------------------------

namespace {

// What the feeding game's screen shows, read from a dump.
struct FeedingView {
    int wish = -1; // food number 1-10 in the bubble, -1 while it is closed
    bool foodOnPlate = false;
    std::vector<std::pair<float, float>> wishedThumbs; // screen points of the wished food's thumbs
};

FeedingView readFeeding(const Dump& nodes) {
    FeedingView view;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const DumpNode& node = nodes[i];
        if (node.content == "Think_Box.png" && node.visible && node.scaleX > 0.0f) {
            for (std::size_t j = i + 1; j < nodes.size() && nodes[j].depth > node.depth; ++j)
                if (auto food = imageNumber(nodes[j].content, "EG_Food", "_Thumb.png")) view.wish = *food;
        }
        if (imageNumber(node.content, "EG_Food", "_1_Anim.png") && node.visible && node.x == 434 && node.y < 90)
            view.foodOnPlate = true;
    }
    for (const DumpNode& node : nodes) {
        if (view.wish < 0 || node.tag != 1000 + view.wish || node.parent < 0) continue;
        if (nodes[static_cast<std::size_t>(node.parent)].type != "Layer") continue;
        // A thumb half out of the screen is tapped on the part that shows
        // (its box is 110 high).
        const float tapY = std::clamp(node.screenY, 12.0f, 1012.0f);
        if (std::abs(tapY - node.screenY) <= 45) view.wishedThumbs.push_back({node.screenX, tapY});
    }
    return view;
}

} // namespace

// Feeds the food on the plate, else taps the wished food once it is in
// reach, else looks again a moment later. A child's reaction of a quarter
// second once the wished food shows, then a tap where it is by then, and a
// quick drag.
void playFeeding(RunnerSession& session, bool tutorialOnly) {
    for (int meals = 0; meals < 300 && wishedFoodToPlate(session); ++meals) {
        session.run("drag 434 130 434 430 0.3\nwait 0.1");
        if (tutorialOnly) return;
    }
}

bool wishedFoodToPlate(RunnerSession& session) {
    bool spotted = false;
    // Each move and the next look go in one batch.
    Dump nodes = session.dump();
    for (int moves = 0; moves < 3000 && session.ok() && !timeUp(session); ++moves) {
        const FeedingView view = readFeeding(nodes);
        if (view.foodOnPlate) {
            return true;
        } else if (view.wish > 0 && !view.wishedThumbs.empty() && !spotted) {
            nodes = session.dumpAfter({"wait 0.25"});
            spotted = true;
        } else if (view.wish > 0 && !view.wishedThumbs.empty()) {
            const auto [x, y] = view.wishedThumbs.front();
            nodes = session.dumpAfter({"tap " + std::to_string(x) + " " + std::to_string(y), "wait 0.1"});
            spotted = false;
        } else {
            nodes = session.dumpAfter({"wait 0.1"});
        }
    }
    return false;
}

// --- Eating race --------------------------------------------------------------

namespace {

// Where the child's fruit is, read from a dump: on the plate, in the basket
// (ready to take), or elsewhere (sliding back).
enum class Fruit { OnPlate, InBasket, Elsewhere };

// "EC_Fruit<digit>_Part<digit>.png".
bool isFruitPart(const std::string& image) {
    const auto digit = [&](std::size_t at) { return std::isdigit(static_cast<unsigned char>(image[at])) != 0; };
    return image.size() == 19 && image.compare(0, 8, "EC_Fruit") == 0 && digit(8) &&
           image.compare(9, 5, "_Part") == 0 && digit(14) && image.compare(15, 4, ".png") == 0;
}

Fruit readRace(const Dump& nodes) {
    for (const DumpNode& node : nodes) {
        // The child's fruit: the girl's lies at z 7, the plate's drop target is hidden.
        if (!node.visible || node.z < 30 || !isFruitPart(node.content)) continue;
        if (node.x == 384 && node.y == 120) return Fruit::OnPlate;
        if (node.x == 635 && node.y == 200) return Fruit::InBasket;
    }
    return Fruit::Elsewhere;
}

} // namespace

// A drag of 0.3 s, five bites a second.
void playRace(RunnerSession& session, bool tutorialOnly) {
    // Each move and the next look go in one batch; what the move printed is
    // the end of the log.
    Dump nodes = session.dump();
    auto move = [&](const std::vector<std::string>& commands) {
        const std::size_t from = session.log.size();
        nodes = session.dumpAfter(commands);
        return session.log.substr(from);
    };
    for (int moves = 0; moves < 3000 && session.ok() && !timeUp(session); ++moves) {
        switch (readRace(nodes)) {
        case Fruit::OnPlate: {
            const std::string out = move({"tap 384 100", "wait 0.17"});
            if (tutorialOnly && out.find("\"Bite.m4a\"") != std::string::npos && readRace(nodes) != Fruit::OnPlate)
                return;
            break;
        }
        case Fruit::InBasket: {
            // Before Go the touch is off: look again later.
            const std::string out = move({"drag 635 200 384 120 0.3", "wait 0.05"});
            if (out.find("\"FruitGoingToPlate.m4a\"") == std::string::npos) move({"wait 0.2"});
            break;
        }
        case Fruit::Elsewhere:
            move({"wait 0.1"});
            break;
        }
    }
}

} // namespace runner
