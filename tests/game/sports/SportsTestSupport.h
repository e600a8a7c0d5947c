#pragma once

#include "engine/EngineFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/EventSink.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SettingsStore.h"
#include "frame/GameScenes.h"
#include "game/RecordingServices.h"
#include "shell/Globals.h"
#include "sports/BasketBall_PlayArea.h"
#include "sports/FootBall_PlayArea.h"
#include "sports/Rugby_PlayArea.h"
#include "sports/Tennis_PlayArea.h"
#include "support/CollectingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sportstest {

using runner::CollectingLogSink;

inline GameKind kindOf(Sport sport) {
    switch (sport) {
    case Sport::BasketBall:
        return GameKind::BasketBall;
    case Sport::FootBall:
        return GameKind::FootBall;
    case Sport::Rugby:
        return GameKind::Rugby;
    case Sport::Tennis:
        return GameKind::Tennis;
    }
    return GameKind::Rugby;
}

// A sports scene running under the manual clock (frames of 1/60 s), with
// every random draw scripted, the recording audio engine and a memory store.
// Draws not scripted give the fallback 0.
class SportsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::resetEngine();
        m_savedPaths = engine::FileUtils::shared().searchPaths();
        m_services.emplace();
        random = m_services->random;
        engine::setEventSink(&events);
        engine::setLogSink(&logs);
        m_savedWorld = Char_Selection_Global;
    }
    void TearDown() override {
        engine::Director::shared().reset();
        m_services.reset();
        engine::FileUtils::shared().setSearchPaths(m_savedPaths);
        Char_Selection_Global = m_savedWorld;
    }

    // Opens the sport's scene in `world` and runs its first frame.
    SportsPlayArea* open(Sport sport, int world) {
        Char_Selection_Global = world;
        engine::Scene* scene = newGameScene(kindOf(sport));
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::shared().runWithScene(scene);
        frames(1);
        layer = dynamic_cast<SportsPlayArea*>(scene->children().front().get());
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::Director::shared().mainLoop(1.0 / 60.0);
    }
    static void advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }

    // A finger down and up at a design point (GL coordinates).
    static void tap(engine::Point p) {
        engine::Point view = engine::View::shared().convertToView(p);
        engine::TouchInput& input = engine::Director::shared().touchInput();
        input.begin(1, view);
        input.end(1, view);
    }

    // The unit draw r as the raw 32-bit value that gives it.
    static uint32_t unit(double r) { return static_cast<uint32_t>(r * 4294967296.0); }

    // Scripts one launch of `slot` with no bomb wanted (c = 1) and r1 = r2 = 0.
    void scriptLaunch(int slot) {
        random->push(0);
        random->push(static_cast<uint32_t>(slot));
        random->push(0);
        random->push(0);
    }

    // Lets the StarterBall land (it leaves from inside the thrower's box),
    // taps it and runs the countdown to Go (4.0 s later), with PlayAction's
    // draws scripted: no bomb wanted, slot 0, the given unit draw for each
    // side's interval.
    void startPlay(double leftR, double rightR = 0.0) {
        advance(2.0);
        tap(layer->starterBall->position());
        std::size_t before = random->pending();
        EXPECT_EQ(before, 0u) << "draws left over before Go";
        random->push(0);
        random->push(0);
        random->push(unit(leftR));
        if (Char_Selection_Global > 1) {
            random->push(0);
            random->push(0);
            random->push(unit(rightR));
        }
        advance(4.0);
        EXPECT_TRUE(layer->isScheduled(&PlayArea::TimerClock));
    }

    // Puts a slot in the air at `p` at full size, as a throw would.
    void placeFlying(Side s, int slot, engine::Point p) {
        SportsSide& nodes = layer->side(s);
        nodes.inFlight[static_cast<std::size_t>(slot)] = 1;
        engine::Sprite* sprite = nodes.slots[static_cast<std::size_t>(slot)];
        sprite->setVisible(true);
        sprite->setPosition(p);
        sprite->setScale(1.0f);
    }

    // Sound effects played, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> files;
        const std::string prefix = "audio effect play \"";
        for (const std::string& line : events.linesStartingWith(prefix)) {
            std::size_t end = line.find('"', prefix.size());
            files.push_back(line.substr(prefix.size(), end - prefix.size()));
        }
        return files;
    }
    std::size_t effectCount(std::string_view file) const {
        auto all = effects();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), std::string(file)));
    }
    std::size_t praiseCount() const {
        std::size_t count = 0;
        for (const std::string& file : effects())
            for (int i = 0; i < 14; ++i)
                if (file == kPraiseLines[static_cast<std::size_t>(i)]) ++count;
        return count;
    }

    std::shared_ptr<engine::ScriptedRandomSource> random;
    engine::CollectingEventSink events;
    CollectingLogSink logs;
    SportsPlayArea* layer = nullptr;

private:
    std::optional<gametest::RecordingServices> m_services;
    std::vector<std::string> m_savedPaths;
    int m_savedWorld = 1;
};

} // namespace sportstest
