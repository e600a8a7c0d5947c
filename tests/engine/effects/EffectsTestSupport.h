#pragma once

#include "engine/TempResourceDir.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "support/CollectingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace effectstest {

using runner::CollectingLogSink;

// Keeps every quad and triangle list drawn (in design space).
class RecordingRenderer final : public engine::Renderer {
public:
    engine::Size viewSize() const override { return {768, 1024}; }
    void beginFrame(engine::Color4B) override {
        // Lists grow until the next beginFrame, so visiting a node twice without it records both
        // passes.
        quads.clear();
        triangles.clear();
    }
    void drawQuad(const engine::DrawQuad& quad) override { quads.push_back(quad); }
    void drawTriangles(const engine::Texture2D*, const engine::DrawVertex* vertices, std::size_t count,
                       engine::BlendMode) override {
        triangles.insert(triangles.end(), vertices, vertices + count);
    }
    void endFrame() override {}
    bool savePng(const std::string&) override { return false; }
    void resetState() override {}
    // Counts quads only; triangle lists are left out.
    std::size_t drawCallCount() const override { return quads.size(); }

    // Centre of a quad in design space.
    static engine::Point centreOf(const engine::DrawQuad& quad) {
        return quad.transform.apply({quad.size.width * 0.5f, quad.size.height * 0.5f});
    }

    std::vector<engine::DrawQuad> quads;
    std::vector<engine::DrawVertex> triangles;
};

using enginetest::TempResourceDir;

// Drains the autorelease pool after a test that runs no frames.
class PoolTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

// A running 768 × 1024 scene, frames of 1/60 s, random draws scripted to the
// middle of their range (every variance term is zero).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director& director = engine::Director::shared();
        director.reset();
        engine::View& view = engine::View::shared();
        view.setFrameSize({768, 1024});
        view.setDesignResolutionSize({768, 1024}, engine::ResolutionPolicy::ExactFit);
        director.setOpenGLView(&view);
        m_random = std::make_shared<engine::ScriptedRandomSource>();
        // Half of 2^32, so a draw that the script does not cover lands mid-range.
        m_random->setFallback(0x80000000u);
        engine::setRandomSource(m_random);
        director.runWithScene(engine::Scene::create());
        frames(1);
        // A plain pointer that keeps nothing alive; don't use it once the director is reset or
        // shows another scene.
        scene = director.runningScene();
    }
    void TearDown() override {
        engine::Director::shared().reset();
        engine::setRandomSource(nullptr);
    }
    static void frames(int count) {
        // Fixed steps instead of the clock: frames(150) is 2.5 s however fast the test runs.
        for (int i = 0; i < count; ++i)
            engine::Director::shared().mainLoop(1.0 / 60.0);
    }

    engine::Scene* scene = nullptr;
    std::shared_ptr<engine::ScriptedRandomSource> m_random;
};

} // namespace effectstest
