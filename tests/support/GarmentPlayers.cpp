// The washing and the ironing game played from the dump: where the
// machine's parts, the garments and the drops are.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace runner {

namespace {

const DumpNode& one(const Dump& nodes, const std::string& image, std::optional<int> z = {}) {
    const auto found = allWithImage(nodes, image, z);
    if (found.empty()) throw std::runtime_error("no " + image + " in the dump");
    return *found.front();
}

// The layer's garments (tags 1001 to 4003).
std::vector<const DumpNode*> garments(const Dump& nodes) {
    std::vector<const DumpNode*> out;
    for (const DumpNode& n : nodes)
        if (n.depth == 2 && n.tag > 1000 && n.tag < 5000) out.push_back(&n);
    return out;
}

} // namespace

void playWashing(RunnerSession& r) {
    ASSERT_TRUE(waitForGo(r)) << "no Go in the washing game";
    r.send("wait 0.5");
    Dump g = r.dump();
    // The two hidden hands at z 0 are the door's box (built first) and the drum's.
    auto boxes = allWithImage(g, "Hand_Hint.png", 0);
    ASSERT_EQ(boxes.size(), 2u);
    const DumpNode drum = *boxes[1];
    const DumpNode basket = one(g, "Washing_Basket_Up.png");
    const DumpNode drawer = one(g, "Washing_Box_Close.png");
    const DumpNode powder = one(g, "Washing_Powder_Btn.png");
    const DumpNode machineSwitch = one(g, "Washing_On.png");
    const DumpNode tap = one(g, "Washing_Tap_Normal.png");
    int inPlay = 0;
    for (const DumpNode* garment : garments(g))
        inPlay += garment->scaleX != 0;

    r.send({tapAt(*boxes[0]), "frames 1"});
    for (int i = 0; i < inPlay; ++i)
        r.send({"drag " + point(basket.x, basket.y) + " " + point(drum.x, drum.y) + " 0.25", "frames 1"});
    g = r.dump();
    r.send({tapAt(one(g, "Hand_Hint.png", 0)), "frames 1", tapAt(drawer), "frames 1", tapAt(powder), "frames 1"});
    // The drawer shuts only once the hand shows again after the pouring.
    for (int i = 0; i < 40 && !one(r.dump(), "Hand_Hint.png", 40).visible; ++i)
        r.send("frames 6");
    r.send({tapAt(drawer), "frames 1", tapAt(machineSwitch), "frames 1"});
    for (int run = 0; run < 2; ++run) {
        r.send({"down " + point(tap.x, tap.y), "frames 30"});
        for (int i = 0; i < 100 && allWithImage(r.dump(), "DONE").empty(); ++i)
            r.send("frames 6");
        r.send({"up " + point(tap.x, tap.y), "frames 2"});
    }
    r.send({tapAt(machineSwitch), "frames 1"});
    r.send({tapAt(one(r.dump(), "Hand_Hint.png", 0)), "frames 1"});
    // The clean garments lie in the drum, in front of its pictures (z 16).
    for (int i = 0; i < 20; ++i) {
        g = r.dump();
        const DumpNode* inside = nullptr;
        for (const DumpNode* garment : garments(g))
            if (garment->z == 16) inside = garment;
        if (!inside) break;
        r.send({tapAt(*inside), "frames 1"});
    }
}

// Holds the spray at (x, y) and rubs it over the driest drop until every
// drop is wet enough, then lets go.
void sprayTheGarment(RunnerSession& r, double x, double y) {
    r.send("down " + point(x, y));
    double fx = x, fy = y;
    for (int pass = 0; pass < 40; ++pass) {
        const Dump nodes = r.dump();
        const DumpNode* driest = nullptr;
        for (const DumpNode& n : nodes)
            if (n.content.rfind("Water_Drop", 0) == 0 && n.opacity <= 149 && (!driest || n.opacity < driest->opacity))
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
        r.send(moves);
    }
    r.send("up " + point(fx, fy));
}

void sprayTheBoard(RunnerSession& r) {
    const DumpNode spray = one(r.dump(), "Iron_Spray_Move.png");
    sprayTheGarment(r, spray.x, spray.y);
}

// Each garment: from the pile to the board, spray over the drops still dry,
// iron over the garment, fold it with taps.
void playIron(RunnerSession& r) {
    ASSERT_TRUE(waitForGo(r)) << "no Go in the ironing game";
    r.send("wait 0.5");
    Dump g = r.dump();
    const DumpNode pile = one(g, "Iron_Basket.png");
    // The two hidden hands at z 0 are the iron's box (built first) and the board's.
    auto boxes = allWithImage(g, "Hand_Hint.png", 0);
    ASSERT_EQ(boxes.size(), 2u);
    const DumpNode board = *boxes[1];
    const DumpNode iron = one(g, "Iron.png");
    const std::map<int, int> foldTaps = {{1, 3}, {2, 4}, {3, 1}, {4, 2}};
    for (int garment = 0; garment < 14; ++garment) {
        g = r.dump();
        const DumpNode* top = nullptr;
        for (const DumpNode* n : garments(g))
            if (n->x == pile.x && n->y == pile.y && n->scaleX != 0 && (!top || n->z > top->z)) top = n;
        if (!top) break;
        const int kind = top->tag / 1000;
        r.send({"drag " + point(pile.x, pile.y) + " " + point(board.x, board.y) + " 0.3", "frames 20"});

        sprayTheBoard(r);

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
        r.send(ironing);
        for (int k = 0; k < foldTaps.at(kind); ++k)
            r.send({"tap " + point(board.x, board.y), "frames 1"});
    }
}

} // namespace runner
