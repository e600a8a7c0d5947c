#pragma once

// The washing and ironing games under the manual clock, with their garment
// pile drawn as the test says: garment i gets z-order i + 1 and the garments
// the test names take part. Every other draw gives 0 (so the washing pile
// lies at (500, 75), a dropped garment lands at (365, 305), and the ironing
// drops lie at (325, 350) with a 2 s pause).

#include "game/frame/FrameFixture.h"

#include "care/GarmentPile.h"
#include "care/Iron_PlayArea.h"
#include "care/Washing_PlayArea.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace garmenttest {

inline std::string imageOf(const engine::Sprite* sprite) {
    return sprite && sprite->texture() ? sprite->texture()->fileName() : std::string("<none>");
}

class GarmentFixture : public frametest::FrameFixture {
protected:
    // Opens `Game` in `world` with `inPlay` (as many distinct indexes as the
    // world plays) taking part, and steps to just after Go.
    template <class Game> Game* openPile(int world, const std::vector<uint32_t>& inPlay) {
        const bool ironing = std::is_same_v<Game, Iron_PlayArea>;
        // Before the pile the settings gear draws its two wobble pauses, and
        // the ironing build its 20 water drops (4 draws each).
        random->push(0);
        random->push(0);
        if (ironing)
            for (int i = 0; i < Iron_PlayArea::kDropCount * 4; ++i)
                random->push(0);
        for (uint32_t z = 0; z < GarmentPile::kGarmentCount; ++z)
            random->push(z);
        for (uint32_t i : inPlay)
            random->push(i);
        auto* game = dynamic_cast<Game*>(open(ironing ? GameKind::Iron : GameKind::Washing, world));
        EXPECT_NE(game, nullptr);
        EXPECT_EQ(random->pending(), 0u) << "the build drew differently";
        m_goSeconds = ironing ? 5.0 : 4.0;
        runUntil(m_goSeconds + 0.1);
        return game;
    }

    // Seconds since Go.
    double sinceGo() const { return secondsAt(frame()) - m_goSeconds; }

    // A finger down at `from`, `moves` moves spread evenly to `to` one frame
    // apart, and up at `to`.
    void drag(engine::Point from, engine::Point to, int moves = 10) {
        touchDown(from);
        for (int i = 1; i <= moves; ++i) {
            step();
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        step();
        touchUp(to);
        step();
    }
    // `count` moves on the spot (one frame apart) while the finger is down.
    void rub(engine::Point at, int count) {
        for (int i = 0; i < count; ++i) {
            touchMove(at);
            step();
        }
    }

private:
    double m_goSeconds = 0;
};

} // namespace garmenttest
