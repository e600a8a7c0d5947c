#pragma once

// A clean engine for each test: the director reset, the view at the game's
// 768 × 1024 design, frames stepped by hand at 1/60 s.
//
//   class MyTest : public enginetest::EngineFixture {};
//   TEST_F(MyTest, X) {
//       engine::Layer* layer = startScene();  // running, first frame done
//       layer->addChild(node);
//       node->runAction(...);
//       step(30);                             // or advance(0.5)
//   }

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace enginetest {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// Resets the director and sets up the view as the hosts do.
inline void resetEngine() {
    engine::Director& director = engine::Director::shared();
    director.reset();
    engine::View& view = engine::View::shared();
    view.setFrameSize({768, 1024});
    view.setDesignResolutionSize({768, 1024}, engine::ResolutionPolicy::ExactFit);
    director.setOpenGLView(&view);
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { resetEngine(); }
    // Ends the scene and drains the pool, so nothing leaks into the next test.
    void TearDown() override { engine::Director::shared().reset(); }

    // Puts `layer` (a plain Layer when null) into a new scene, runs it and
    // steps one frame: on return the scene is running and its first frame
    // has been stepped. Returns the layer.
    template <class L = engine::Layer> L* startScene(L* layer = nullptr) {
        if (!layer) layer = engine::createObject<L>();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        step();
        return layer;
    }

    // Runs `frames` frames of 1/60 s through the director's main loop (scene
    // switch, actions, timers, autorelease pool). frame() counts them.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++m_frame;
            engine::Director::shared().mainLoop(kFrameSeconds);
        }
    }

    // Steps whole frames covering `seconds` (rounded to the nearest frame).
    void advance(double seconds) { step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

    // Frames stepped so far in this test; inside a callback, the frame
    // being stepped.
    int64_t frame() const { return m_frame; }

    engine::Scene* runningScene() const { return engine::Director::shared().runningScene(); }

private:
    int64_t m_frame = 0;
};

} // namespace enginetest
