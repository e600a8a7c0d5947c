// The germs and the sewing game played from the dump.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"

#include <gtest/gtest.h>

namespace runner {

// --- Germs ---------------------------------------------------------------------------

namespace {

bool isGerm(const DumpNode& node) {
    return imageNumber(node.content, "Germs", "_Char.png").has_value();
}

} // namespace

void playGerms(RunnerSession& session) {
    ASSERT_TRUE(waitForGo(session)) << "no Go in the germs game";
    killGerms(session);
    rubDust(session);
    holdSpray(session);
}

void killGerms(RunnerSession& session) {
    // Tap each germ while it shows, looking again every tenth of a second
    // (the taps, the wait and the next look in one batch).
    Dump nodes = session.dump();
    for (int looks = 0; looks < 300; ++looks) {
        bool anyLeft = false;
        std::vector<std::string> taps;
        for (const DumpNode& node : nodes) {
            if (!isGerm(node) || node.opacity != 255) continue;
            anyLeft = true;
            if (node.scaleX >= 0.8f && node.scaleY >= 0.8f) taps.push_back(tapAt(node));
        }
        if (!anyLeft) break;
        taps.push_back("wait 0.1");
        nodes = session.dumpAfter(taps);
    }
}

void rubDust(RunnerSession& session) {
    // The towel comes in: rub it over the dust until it is gone.
    session.send("wait 0.6");
    Dump nodes = session.dump();
    const DumpNode* towel = withImage(nodes, "Germs_Towel_Move.png");
    const DumpNode* dust = withImage(nodes, "Germs_Char1_Dust_Cloth.png");
    ASSERT_NE(towel, nullptr);
    ASSERT_NE(dust, nullptr);
    // The towel hangs from the finger (anchor (0.3, 1)): take it by its top.
    std::vector<std::string> rub = {"down " + point(towel->screenX, towel->screenY - 40)};
    for (int i = 0; i < 90; ++i) {
        rub.push_back("move " + point(dust->screenX + (i % 2 ? 20.0f : -20.0f), dust->screenY + 50));
        rub.push_back("frames 1");
    }
    rub.push_back("up " + point(dust->screenX, dust->screenY + 50));
    session.send(rub);
    nodes = session.dump();
    dust = withImage(nodes, "Germs_Char1_Dust_Cloth.png");
    ASSERT_NE(dust, nullptr);
    ASSERT_EQ(dust->opacity, 0);
}

void holdSpray(RunnerSession& session) {
    // The spray comes in: hold it and move it about for a little over 3 s.
    session.send("wait 1.1");
    Dump nodes = session.dump();
    const DumpNode* spray = withImage(nodes, "Germs_Spray_Move.png");
    ASSERT_NE(spray, nullptr);
    std::vector<std::string> hold = {"down " + point(spray->screenX, spray->screenY)};
    for (int i = 0; i < 200; ++i) {
        hold.push_back("move " + point(300.0f + 5.0f * static_cast<float>(i % 20), 500));
        hold.push_back("frames 1");
    }
    hold.push_back("up 300 500");
    session.send(hold);
}

// --- Sewing --------------------------------------------------------------------------

namespace {

bool pickerBackdropShown(const Dump& nodes) {
    const DumpNode* item = withImage(nodes, "Sewing_Board_Bg.png");
    return item && nodes[static_cast<std::size_t>(item->parent)].visible;
}

void stitchAndPatch(RunnerSession& session, int sticker) {
    // The next torn spot, once the last picker's backdrop has gone.
    Dump nodes = frameUntil(session, [](const Dump& n) { return !pickerBackdropShown(n); });
    const DumpNode* spot = findNode(nodes, [](const DumpNode& n) {
        return n.content == "SewingAnimation0.png" && n.visible && n.depth > 2; // in the girl's dress
    });
    ASSERT_NE(spot, nullptr);
    session.send({tapAt(*spot), "wait 0.5"});

    // Take the needle in the close-up and pass the five strokes' arrows in order.
    nodes = session.dump();
    const DumpNode* needle = withImage(nodes, "Needles.png");
    ASSERT_NE(needle, nullptr);
    session.send("down " + point(needle->screenX, needle->screenY));
    std::string last = point(needle->screenX, needle->screenY);
    for (int stroke = 1; stroke <= 5; ++stroke) {
        nodes = frameUntil(session, [](const Dump& n) {
            int onShow = 0;
            for (const DumpNode& node : n)
                onShow += node.content == "Arrow_Hint.png" && node.visible;
            return onShow == 5;
        });
        std::vector<std::string> swipe;
        for (const DumpNode& node : nodes) {
            if (node.content != "Arrow_Hint.png") continue;
            last = point(node.screenX, node.screenY);
            swipe.push_back("move " + last);
            swipe.push_back("frames 1");
        }
        session.send(swipe);
    }
    session.send("up " + last);

    // The picker pops up; tap the sticker once it has grown enough.
    const std::string thumbImage = "Sewing_Clothes" + std::to_string(sticker) + "_Thumb.png";
    nodes = frameUntil(
        session,
        [&](const Dump& n) {
            const DumpNode* thumb = withImage(n, thumbImage);
            return thumb && thumb->scaleX >= 0.3f;
        },
        400);
    const DumpNode* thumb = withImage(nodes, thumbImage);
    ASSERT_NE(thumb, nullptr);
    session.send(tapAt(*thumb));
}

} // namespace

void playSewing(RunnerSession& session) {
    ASSERT_TRUE(waitForGo(session)) << "no Go in the sewing game";
    for (int sticker : {1, 6, 11, 16, 6})
        stitchAndPatch(session, sticker);
}

} // namespace runner
