/*
 * Builds scale animations for buttons from tables of steps. A table becomes a sequence of scale-to
 * actions in units of the design scale, and the wobble puts one such sequence between two random
 * pauses in an endless loop. Nothing is run here: the caller gets the action and runs it on a
 * node.
 */
#include "shell/ButtonActions.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "frame/DesignSpace.h"

#include <array>

namespace {

struct ScaleStep {
    float durationSeconds;
    float scaleX; // multiples of the uniform design scale
    float scaleY;
};

constexpr std::array<ScaleStep, 4> kTapBounceSteps = {{
    {0.15f, 1.3f, 1.3f},
    {0.15f, 1.0f, 1.0f},
    {0.1f, 1.1f, 1.1f},
    {0.1f, 1.0f, 1.0f},
}};

constexpr std::array<ScaleStep, 5> kSquashStretchSteps = {{
    {0.15f, 0.8f, 1.0f},
    {0.15f, 1.0f, 0.8f},
    {0.15f, 0.8f, 1.0f},
    {0.15f, 1.0f, 0.8f},
    {0.15f, 1.0f, 1.0f},
}};

// The wobble's pauses: 2, 3 or 4 whole seconds.
constexpr uint32_t kPauseChoices = 3;
constexpr float kShortestPauseSeconds = 2.0f;

// With a design scale of 0.5, a step of 1.3 goes to 0.65. Both tables end at 1.0, so the node is
// left at the design scale, whatever scale it had before.
template <std::size_t N> engine::Action* scaleSequence(const std::array<ScaleStep, N>& steps) {
    const float u = DesignSpace::scaleAvg;
    std::vector<engine::FiniteTimeAction*> actions;
    actions.reserve(N);
    for (const ScaleStep& step : steps)
        actions.push_back(engine::ScaleTo::create(step.durationSeconds, step.scaleX * u, step.scaleY * u));
    return engine::Sequence::create(actions);
}

float drawPauseSeconds() {
    return static_cast<float>(engine::randomBelow(kPauseChoices)) + kShortestPauseSeconds;
}

} // namespace

engine::Action* TapBounce() {
    return scaleSequence(kTapBounceSteps);
}

engine::Action* SquashStretch() {
    return scaleSequence(kSquashStretchSteps);
}

engine::Action* ButtonWobble() {
    // Both pauses are drawn once, here: every cycle of this loop keeps them.
    auto* firstPause = engine::DelayTime::create(drawPauseSeconds());
    auto* squash = static_cast<engine::FiniteTimeAction*>(SquashStretch());
    auto* secondPause = engine::DelayTime::create(drawPauseSeconds());
    // The second pause runs into the first of the next cycle: with 2 and 4 s drawn, the first
    // squash starts after 2 s and later ones follow 6 s after the previous one ends.
    return engine::RepeatForever::create(engine::Sequence::create({firstPause, squash, secondPause}));
}
