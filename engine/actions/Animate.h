#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Animation;
class Sprite;

// Plays a frame animation once on a sprite, over the animation's duration
// (delay per frame × frame count), and keeps its last frame.
//
// Nothing is shown when the action is run: the first frame appears at the
// node's next update. A frame is written (Sprite::setDisplayFrame) only when
// the frame index changes. Running it again later (this Animate or a new one)
// starts over from the first frame. On a node that is not a sprite it does
// nothing.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Animation* animation() const;
    // The frame shown last by this run; -1 before the first update.
    int shownFrameIndex() const { return m_shownIndex; }

private:
    RefPtr<Animation> m_animation;
    Sprite* m_sprite = nullptr; // the target as a sprite (not retained)
    int m_shownIndex = -1;
};

} // namespace engine
