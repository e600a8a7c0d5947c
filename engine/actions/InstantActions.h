#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Instant actions: each happens once, at the first update after it starts
// (in a sequence: when the sequence reaches it).

// Makes the node visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float progress) override;
};

// Hides the node (it keeps running its actions).
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float progress) override;
};

// Puts the node at `position`.
class Place : public ActionInstant {
public:
    static Place* create(Point position);
    bool init(Point position);
    void update(float progress) override;

private:
    Point m_position;
};

// Mirrors a sprite's drawing horizontally; does nothing on other nodes.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    bool init(bool flip);
    void update(float progress) override;

private:
    bool m_flip = false;
};

// Mirrors a sprite's drawing vertically; does nothing on other nodes.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
    bool init(bool flip);
    void update(float progress) override;

private:
    bool m_flip = false;
};

// Waits: changes nothing for its duration (a gap in a sequence).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float durationSeconds);
    bool init(float durationSeconds) { return initWithDuration(durationSeconds); }
    void update(float /*progress*/) override {}
};

} // namespace engine
