// The headless runner inside the test's process: what it draws.

#include "hosts/sim/Simulator.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Counts the frames it is drawn in.
class DrawCounter : public engine::Node {
public:
    void draw(engine::Renderer&, const engine::AffineTransform&) override { ++draws; }
    int draws = 0;
};

// Scripts run one after another on the same simulator, so a later call carries on with the scene
// an earlier one left; 0 means success.
int runScript(Simulator& simulator, const std::string& script) {
    std::istringstream in(script);
    return simulator.run(in, "test");
}

// Without --draw nothing is drawn, every frame still runs, and a shot draws
// the frame it saves.
TEST(SimulatorDrawTest, HeadlessFramesDrawNothingButAShotDoes) {
    const runner::TempDir temp("hosts-sim-draw");
    const fs::path dir = temp.path();
    ASSERT_FALSE(dir.empty());
    SimOptions options;
    options.dataDir = (dir / "data").string();
    options.seed = 1;
    {
        Simulator simulator(options);
        ASSERT_TRUE(simulator.setUp());
        ASSERT_EQ(runScript(simulator, "frames 2\n"), 0);
        engine::Scene* scene = engine::Director::shared().runningScene();
        ASSERT_NE(scene, nullptr);
        engine::RefPtr<DrawCounter> counter(engine::createObject<DrawCounter>());
        scene->addChild(counter.get());

        const uint64_t framesBefore = engine::Director::shared().frameCount();
        ASSERT_EQ(runScript(simulator, "frames 60\n"), 0);
        EXPECT_EQ(engine::Director::shared().frameCount(), framesBefore + 60);
        EXPECT_EQ(counter->draws, 0);

        ASSERT_EQ(runScript(simulator, "shot " + (dir / "shot.png").string() + "\n"), 0);
        EXPECT_EQ(counter->draws, 1);
        EXPECT_TRUE(fs::exists(dir / "shot.png"));
    }
    engine::Director::shared().reset();
}

} // namespace
