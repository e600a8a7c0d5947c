#pragma once

// A clean engine per test with the round frame's services recorded: every
// audio call, Java call, stored setting and log line becomes an event line,
// kept with the frame it happened in. Time runs by hand at 1/60 s; random
// draws come from a scripted source (0 unless a test pushes values).

#include "engine/EngineFixture.h"
#include "game/RecordingServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/EventSink.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/host/HostServices.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SettingsStore.h"
#include "frame/GameScenes.h"
#include "frame/PlayArea.h"
#include "shell/Globals.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace frametest {

// Event lines with the number of the frame they came in.
class TimedSink final : public engine::EventSink {
public:
    explicit TimedSink(const int64_t* frame) : m_frame(frame) {}
    void event(std::string_view line) override { entries.push_back({*m_frame, std::string(line)}); }
    struct Entry {
        int64_t frame;
        std::string line;
    };
    std::vector<Entry> entries;

private:
    const int64_t* m_frame;
};

class FrameFixture : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_services.emplace();
        engine::setEventSink(&m_sink);
        engine::setLogSink(&m_logSink);
        audio = m_services->audio;
        java = m_services->java;
        store = m_services->store;
        random = m_services->random;
        Sound_Check = 1;
        Char_Selection_Global = 1;
    }

    void TearDown() override {
        EngineFixture::TearDown();
        m_services.reset();
    }

    // Opens a fresh scene of `kind` in `world` as the level map does and
    // steps its first frame. Frame 0 of the scene is the frame before it.
    PlayArea* open(GameKind kind, int world = 1) {
        Char_Selection_Global = world;
        buildScene(kind, [kind] { engine::Director::shared().runWithScene(newGameScene(kind)); });
        step();
        m_openFrame = frame() - 1;
        return layer();
    }

    // Runs `build`, which builds a scene of `kind`. The garment games' builds
    // draw from a seeded source (their pile needs draws that differ), unless
    // the test has queued the draws itself.
    template <class Build> void buildScene(GameKind kind, Build&& build) {
        if ((kind == GameKind::Washing || kind == GameKind::Iron) && random->pending() == 0)
            m_services->withSeededDraws(build);
        else
            build();
    }

    // The game layer of the running scene (null when none).
    PlayArea* layer() const {
        engine::Scene* scene = runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<PlayArea*>(scene->children().front().get());
    }
    std::string sceneName() const { return runningScene() ? runningScene()->displayName() : std::string(); }

    // Seconds since the scene opened, at `eventFrame`.
    double secondsAt(int64_t eventFrame) const {
        return static_cast<double>(eventFrame - m_openFrame) * enginetest::kFrameSeconds;
    }
    // Steps until `seconds` after the scene opened.
    void runUntil(double seconds) {
        const auto target = m_openFrame + static_cast<int64_t>(std::lround(seconds / enginetest::kFrameSeconds));
        if (target > frame()) step(static_cast<int>(target - frame()));
    }

    // A touch down and up at a design point (origin bottom left), one frame apart.
    void tap(engine::Point p) {
        touchDown(p);
        step();
        touchUp(p);
    }
    // One finger's events at a design point, with no frame stepped.
    void touchDown(engine::Point p) { engine::Director::shared().touchInput().begin(1, viewOf(p)); }
    void touchMove(engine::Point p) { engine::Director::shared().touchInput().move(1, viewOf(p)); }
    void touchUp(engine::Point p) { engine::Director::shared().touchInput().end(1, viewOf(p)); }
    static engine::Point viewOf(engine::Point p) { return {p.x, 1024.0f - p.y}; }
    void pressBack() { engine::Director::shared().keypadDispatcher().dispatchBackKey(); }

    std::vector<std::string> lines(const std::string& prefix = {}) const {
        std::vector<std::string> out;
        for (const auto& e : m_sink.entries)
            if (e.line.rfind(prefix, 0) == 0) out.push_back(e.line);
        return out;
    }
    bool hasLine(const std::string& line) const { return indexOf(line) >= 0; }
    long indexOf(const std::string& line) const {
        for (std::size_t i = 0; i < m_sink.entries.size(); ++i)
            if (m_sink.entries[i].line == line) return static_cast<long>(i);
        return -1;
    }
    void clearEvents() { m_sink.entries.clear(); }

    // Files of the played effects, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& e : m_sink.entries)
            if (auto file = effectFile(e.line); !file.empty()) out.push_back(file);
        return out;
    }
    long effectCount(const std::string& file) const {
        auto all = effects();
        return std::count(all.begin(), all.end(), file);
    }
    // Seconds after the scene opened at which `file` played.
    std::vector<double> effectTimes(const std::string& file) const {
        std::vector<double> out;
        for (const auto& e : m_sink.entries)
            if (effectFile(e.line) == file) out.push_back(secondsAt(e.frame));
        return out;
    }
    // Seconds after the scene opened of the first line equal to `line` (-1: none).
    double timeOf(const std::string& line) const {
        for (const auto& e : m_sink.entries)
            if (e.line == line) return secondsAt(e.frame);
        return -1;
    }

    static std::string effectFile(const std::string& line) {
        const std::string prefix = "audio effect play \"";
        if (line.rfind(prefix, 0) != 0) return {};
        const auto end = line.find('"', prefix.size());
        return line.substr(prefix.size(), end - prefix.size());
    }

    int stored(const char* key) const { return store->getInteger(key, 0); }

    std::shared_ptr<engine::RecordingAudioEngine> audio;
    std::shared_ptr<engine::RecordingJavaBridge> java;
    std::shared_ptr<engine::MemoryStore> store;
    std::shared_ptr<engine::ScriptedRandomSource> random;

    // Frames as the engine fixture steps them, with each event line stamped
    // with the frame it came in.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_currentFrame = frame() + 1;
            EngineFixture::step(1);
        }
        m_currentFrame = frame();
    }
    void advance(double seconds) { step(static_cast<int>(std::lround(seconds / enginetest::kFrameSeconds))); }

private:
    int64_t m_currentFrame = 0;
    TimedSink m_sink{&m_currentFrame};
    engine::EventLogSink m_logSink;
    std::optional<gametest::RecordingServices> m_services;
    int64_t m_openFrame = 0;
};

// The box a node covers on the screen, in design points.
inline engine::Rect screenBox(const engine::Node* node) {
    const engine::AffineTransform toWorld = node->nodeToWorldTransform();
    const engine::Size size = node->contentSize();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (engine::Point corner : {engine::Point(0, 0), engine::Point(size.width, 0), engine::Point(0, size.height),
                                 engine::Point(size.width, size.height)}) {
        const engine::Point p = toWorld.apply(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Boxes that share area; touching edges do not.
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

inline std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ")-(" + std::to_string(r.maxX()) + ", " +
           std::to_string(r.maxY()) + ")";
}

// The frame's names of the eleven classes, in GameKind order.
inline constexpr GameKind kAllKinds[] = {
    GameKind::Rugby,      GameKind::Tennis,          GameKind::FootBall, GameKind::BasketBall,
    GameKind::Germs,      GameKind::Washing,         GameKind::Sewing,   GameKind::Iron,
    GameKind::EatingFood, GameKind::EatingCompition, GameKind::DressUp,
};

} // namespace frametest
