#pragma once

// A clean engine and fresh process-wide services for each shell test: the
// view at the 768 × 1024 design, a recording Java bridge, a recording audio
// engine, an in-memory store, a scripted random source, and every event line
// (log, platform log, Java calls, audio, store, scenes) collected in order.
// Frames are stepped by hand at 1/60 s.

#include "engine/EngineFixture.h"
#include "game/RecordingServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/EventSink.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SettingsStore.h"
#include "shell/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shelltest {

class ShellFixture : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The project's particle plists and image size table are the search path.
        m_services.emplace();
        engine::setEventSink(&m_events);
        engine::setLogSink(&m_logSink);
        Sound_Check = 1;
        Char_Selection_Global = 0;
    }

    void TearDown() override {
        EngineFixture::TearDown();
        m_services.reset();
    }

    // Runs `scene` and steps its first frame.
    void runScene(engine::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        engine::Director::shared().runWithScene(scene);
        step();
    }

    // The game layer (the first child) of the running scene, as its class.
    template <class L> L* runningLayer() const {
        engine::Scene* scene = runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<L*>(scene->children().front().get());
    }
    std::string runningSceneName() const {
        engine::Scene* scene = runningScene();
        return scene ? scene->displayName() : std::string();
    }

    // One finger, at points in GL coordinates (design points, y up).
    static void down(engine::Point gl, int id = 1) { input().begin(id, toView(gl)); }
    static void move(engine::Point gl, int id = 1) { input().move(id, toView(gl)); }
    static void up(engine::Point gl, int id = 1) { input().end(id, toView(gl)); }
    static void tap(engine::Point gl, int id = 1) {
        down(gl, id);
        up(gl, id);
    }
    static void backKey() { engine::Director::shared().keypadDispatcher().dispatchBackKey(); }

    const std::vector<std::string>& events() const { return m_events.lines(); }
    std::vector<std::string> eventsStartingWith(const std::string& prefix) const {
        return m_events.linesStartingWith(prefix);
    }
    bool hasEvent(const std::string& line) const {
        return std::find(events().begin(), events().end(), line) != events().end();
    }
    std::size_t countEvent(const std::string& line) const {
        return static_cast<std::size_t>(std::count(events().begin(), events().end(), line));
    }
    void clearEvents() { m_events.clear(); }
    // Whether `expected` appears in the event log in this order, other lines
    // (such as the engine's one line per missing image) allowed between.
    ::testing::AssertionResult eventsInOrder(const std::vector<std::string>& expected) const {
        auto at = events().begin();
        for (const std::string& line : expected) {
            at = std::find(at, events().end(), line);
            if (at == events().end()) {
                std::string all;
                for (const std::string& e : events())
                    all += "\n  " + e;
                return ::testing::AssertionFailure() << "missing (in order): " << line << "\nevents:" << all;
            }
            ++at;
        }
        return ::testing::AssertionSuccess();
    }

    engine::RecordingJavaBridge& bridge() { return *m_services->java; }
    engine::RecordingAudioEngine& audio() { return *m_services->audio; }
    engine::SettingsStore& store() { return *m_services->store; }
    engine::ScriptedRandomSource& random() { return *m_services->random; }
    // Builds of the garment games under seeded draws (RecordingServices).
    template <class Run> void withSeededDraws(Run&& run) { m_services->withSeededDraws(run); }

private:
    static engine::TouchInput& input() { return engine::Director::shared().touchInput(); }
    static engine::Point toView(engine::Point gl) { return engine::View::shared().convertToView(gl); }

    engine::CollectingEventSink m_events;
    engine::EventLogSink m_logSink;
    std::optional<gametest::RecordingServices> m_services;
};

} // namespace shelltest
