#pragma once

// The feeding game and the eating race under the manual clock, played with
// one finger as a child plays them. Random draws a test pushes come first,
// then a seeded stream: the feeding game's shelf shuffles draw until every
// food is placed, which a constant draw never ends.

#include "game/rig/RigFixture.h"

#include "eating/EatingCompition_PlayArea.h"
#include "eating/EatingFood_PlayArea.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Layer.h"

#include <deque>
#include <memory>
#include <string>

namespace eatingtest {

using engine::Point;

class QueuedThenSeeded final : public engine::RandomSource {
public:
    explicit QueuedThenSeeded(uint64_t seed) : m_seeded(seed) {}
    void push(uint32_t value) { m_queue.push_back(value); }
    uint32_t next() override {
        if (m_queue.empty()) return m_seeded.next();
        const uint32_t value = m_queue.front();
        m_queue.pop_front();
        return value;
    }

private:
    std::deque<uint32_t> m_queue;
    engine::SeededRandomSource m_seeded;
};

inline constexpr double kFrame = enginetest::kFrameSeconds;
// Where the feeding game's plate food is grabbed, and the race's basket and plate.
inline constexpr Point kPlateFoodGrab{434, 130};
inline constexpr Point kChildBasket{635, 200};
inline constexpr Point kPlateDrop{384, 120};
inline constexpr Point kRacePlate{384, 100};

class EatingFixture : public rigtest::RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        draws = std::make_shared<QueuedThenSeeded>(2024);
        engine::setRandomSource(draws);
    }

    // Steps frame by frame until `done` holds; false when `seconds` pass first.
    template <class Done> bool stepUntil(Done done, double seconds) {
        const double until = now() + seconds;
        while (!done()) {
            if (now() >= until) return false;
            step();
        }
        return true;
    }

    void cancelTouch(Point p) { engine::Director::shared().touchInput().cancel(1, viewPoint(p)); }

    // --- Feeding game ---------------------------------------------------------
    // Each opens a fresh scene with a fresh event log.
    EatingFood_PlayArea* openFeeding(int world = 1) {
        clearEvents();
        auto* game = dynamic_cast<EatingFood_PlayArea*>(open(GameKind::EatingFood, world));
        EXPECT_NE(game, nullptr);
        return game;
    }

    // A thumb's centre on the screen.
    static Point thumbOnScreen(const EatingFood_PlayArea& game, int shelf, int food) {
        const engine::Layer* layer = shelf == 1 ? game.shelf1 : game.shelf2;
        const auto& thumbs = shelf == 1 ? game.shelf1Thumbs : game.shelf2Thumbs;
        return layer->position() + thumbs[static_cast<std::size_t>(food)]->position();
    }
    static bool wellOnScreen(Point p) { return p.y > 80 && p.y < 940; }

    // Waits until the wished food's thumb on `shelf` (0: either) is well on
    // the screen and taps it; false when none comes within a conveyor cycle.
    bool tapWished(EatingFood_PlayArea& game, int shelf) {
        auto visibleShelf = [&]() {
            for (int s : {1, 2})
                if ((shelf == 0 || shelf == s) && wellOnScreen(thumbOnScreen(game, s, game.wish))) return s;
            return 0;
        };
        if (!stepUntil([&] { return visibleShelf() != 0; }, 15)) return false;
        tap(thumbOnScreen(game, visibleShelf(), game.wish));
        step();
        return true;
    }

    // Drags the plate food up toward the mouth; returns the time it got
    // there (-1: it did not). The finger lifts one frame later.
    double feedPlateFood(EatingFood_PlayArea& game) {
        Point p = kPlateFoodGrab;
        touchBegin(p);
        if (!game.plateFoodHeld) {
            touchEnd(p);
            return -1;
        }
        double arrived = -1;
        while (p.y < 600) {
            step();
            p.y += 20;
            touchMove(p);
            if (!game.plateFoodHeld) {
                arrived = now();
                break;
            }
        }
        step();
        touchEnd(p);
        return arrived;
    }

    // The tutorial's biscuit, tapped on the first shelf and fed; returns the
    // time it reached the mouth.
    double playFeedingTutorial(EatingFood_PlayArea& game) {
        tap(thumbOnScreen(game, 1, 2));
        step();
        return feedPlateFood(game);
    }

    // The tutorial played, then the countdown run out; returns the time of Go.
    double startFeedingRound(EatingFood_PlayArea& game) {
        playFeedingTutorial(game);
        EXPECT_TRUE(stepUntil([&] { return effectCount("Go.m4a") > 0; }, 10));
        return now();
    }

    // --- Eating race -----------------------------------------------------------
    EatingCompition_PlayArea* openRace(int world = 1) {
        clearEvents();
        auto* game = dynamic_cast<EatingCompition_PlayArea*>(open(GameKind::EatingCompition, world));
        EXPECT_NE(game, nullptr);
        return game;
    }

    // A fruit taken from the child's basket and dragged onto the plate.
    void carryFruit() {
        touchBegin(kChildBasket);
        step();
        touchMove(kPlateDrop);
        step();
        touchEnd(kPlateDrop);
        step();
    }
    void bite() {
        tap(kRacePlate);
        step();
    }
    // One fruit: carried and bitten up (five bites after part 1).
    void eatFruit() {
        carryFruit();
        for (int i = 0; i < 5; ++i)
            bite();
    }
    // The tutorial's fruit eaten, then the countdown run out; returns the time of Go.
    double startRace() {
        eatFruit();
        EXPECT_TRUE(stepUntil([&] { return effectCount("Go.m4a") > 0; }, 10));
        return now();
    }

    // The systems of `plist` on the game layer.
    static int particleCount(const engine::Node& layer, const std::string& plist) {
        int count = 0;
        for (const auto& child : layer.children())
            if (auto* system = dynamic_cast<const engine::ParticleSystem*>(child.get());
                system && system->plistFile() == plist)
                ++count;
        return count;
    }

    std::shared_ptr<QueuedThenSeeded> draws;
};

} // namespace eatingtest
