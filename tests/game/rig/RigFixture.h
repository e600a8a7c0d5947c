#pragma once

// The girl in the game scenes that build her, under the manual clock with a
// scripted random source (every unscripted draw gives 0) and the recording
// audio engine of the frame's fixture.

#include "game/frame/FrameFixture.h"

#include "care/Germs_PlayArea.h"
#include "care/Sewing_PlayArea.h"
#include "eating/DressUp_PlayArea.h"
#include "eating/EatingCompition_PlayArea.h"
#include "eating/EatingFood_PlayArea.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "rig/CharacterRig.h"

#include <cmath>
#include <string>
#include <vector>

namespace rigtest {

// The rig's eight voice lines.
inline bool isRigVoiceLine(const std::string& file) {
    static const char* const kLines[] = {"Happy.m4a", "Normal.m4a",    "Sad.m4a",       "Tired.m4a",
                                         "Hit.m4a",   "Eye Close.m4a", "Eye Blink.m4a", "Confused.m4a"};
    for (const char* line : kLines)
        if (file == line) return true;
    return false;
}

inline std::string imageOf(const engine::Sprite* sprite) {
    return sprite && sprite->texture() ? sprite->texture()->fileName() : std::string("<none>");
}

class RigFixture : public frametest::FrameFixture {
protected:
    // Opens the scene of `kind` (world 1) and returns its layer as `Game`.
    template <class Game> Game* openGame(GameKind kind) {
        auto* game = dynamic_cast<Game*>(open(kind));
        EXPECT_NE(game, nullptr);
        return game;
    }

    // Steps whole frames covering `seconds`.
    void wait(double seconds) { step(static_cast<int>(std::lround(seconds / enginetest::kFrameSeconds))); }
    double now() const { return secondsAt(frame()); }

    // The rig's voice lines played so far, in order.
    std::vector<std::string> voiceLines() const {
        std::vector<std::string> out;
        for (const std::string& file : effects())
            if (isRigVoiceLine(file)) out.push_back(file);
        return out;
    }

    // One finger (id 1) at a design point (origin bottom left).
    static engine::Point viewPoint(engine::Point p) { return {p.x, 1024.0f - p.y}; }
    void touchBegin(engine::Point p) { engine::Director::shared().touchInput().begin(1, viewPoint(p)); }
    void touchMove(engine::Point p) { engine::Director::shared().touchInput().move(1, viewPoint(p)); }
    void touchEnd(engine::Point p) { engine::Director::shared().touchInput().end(1, viewPoint(p)); }
};

// A point within 0.01 of the expected one.
inline ::testing::AssertionResult near(engine::Point actual, engine::Point expected) {
    if (std::fabs(actual.x - expected.x) < 0.01f && std::fabs(actual.y - expected.y) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

} // namespace rigtest
