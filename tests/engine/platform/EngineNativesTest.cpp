// The Java renderer's frame entry steps the real time between its frames.
#include "engine/EngineFixture.h"

#include "engine/platform/EngineNatives.h"

#include <vector>

namespace {

using namespace engine;

// Notes every frame's time step and counts a one-second clock.
class FrameProbe : public Layer {
public:
    void everyFrame(float dt) { steps.push_back(dt); }
    void everySecond() { ++seconds; }
    std::vector<float> steps;
    int seconds = 0;
};

class RealFrameTime : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        natives::setFrameClock([this] { return now; });
        probe = startScene<FrameProbe>();
        probe->schedule(&FrameProbe::everyFrame);
        probe->schedule(&FrameProbe::everySecond, 1.0);
    }
    void TearDown() override {
        natives::setFrameClock(nullptr);
        EngineFixture::TearDown();
    }
    // One frame through the renderer's JNI entry, `seconds` after the last.
    void frameAfter(double seconds) {
        now += seconds;
        ENGINE_RENDERER_NATIVE(nativeRender)(nullptr, nullptr);
    }

    double now = 1000.0;
    FrameProbe* probe = nullptr;
};

TEST_F(RealFrameTime, ThirtyFramesASecondMakeASecondOfGame) {
    frameAfter(0);
    EXPECT_FLOAT_EQ(probe->steps.back(), 1.0f / 60) << "the first frame has no previous one";
    for (int i = 0; i < 60; ++i)
        frameAfter(1.0 / 30);
    EXPECT_FLOAT_EQ(probe->steps.back(), 1.0f / 30);
    EXPECT_EQ(probe->seconds, 2);
}

TEST_F(RealFrameTime, AStallIsClampedAndAPauseTakesNoTime) {
    frameAfter(0);
    frameAfter(5.0);
    EXPECT_FLOAT_EQ(probe->steps.back(), static_cast<float>(natives::kMaxFrameSeconds));
    EXPECT_EQ(probe->seconds, 0);

    natives::pause(); // before the application exists: only the frame time is affected
    now += 600;
    natives::resume();
    frameAfter(0.5);
    EXPECT_FLOAT_EQ(probe->steps.back(), 1.0f / 60);
    frameAfter(0.02);
    EXPECT_FLOAT_EQ(probe->steps.back(), 0.02f);
}

} // namespace
