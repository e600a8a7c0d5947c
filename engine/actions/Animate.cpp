/*
 * Plays an animation on a sprite by turning progress into a frame index. Starting a run finds the
 * sprite and forgets the last index; each update then computes the index from elapsed seconds and
 * touches the sprite only when it changes. init must have succeeded first, since update reads the
 * animation without a null check.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createObject<Animate>(animation);
}

// A null animation fails, but one without frames is accepted and still takes its duration.
bool Animate::init(Animation* animation) {
    if (!animation) {
        logText("Animate: no animation");
        return false;
    }
    if (animation->frames().empty()) logText("Animate: the animation has no frames; it shows nothing");
    m_animation.reset(animation);
    return initWithDuration(animation->durationSeconds());
}

Animation* Animate::animation() const {
    return m_animation.get();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    if (target && !m_sprite) log("Animate runs on a %s, not a Sprite: nothing changes", target->typeName().c_str());
    m_shownIndex = -1;
}

void Animate::update(float progress) {
    const auto& frames = m_animation->frames();
    if (!m_sprite || frames.empty()) return;
    int last = static_cast<int>(frames.size()) - 1;
    int index = last;
    double delay = m_animation->delayPerFrame();
    if (delay > 0.0) {
        // Frame k starts at k × delay; the time slack makes a frame that
        // starts exactly on a step show in that step.
        double seconds = std::max(0.0, static_cast<double>(progress) * duration());
        // With four frames of 0.1 s, progress 0.5 gives 0.2 s and index 2; progress 1 gives 4,
        // which is capped to 3.
        index = std::min(last, static_cast<int>(std::floor((seconds + kActionTimeSlackSeconds) / delay)));
    }
    if (index == m_shownIndex) return;
    m_shownIndex = index;
    m_sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
}

} // namespace engine
