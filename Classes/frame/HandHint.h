#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The guiding hand ("Hand_Hint.png") and its standard motions. Every motion
// first stops all actions of the hand and then runs one repeat-forever
// action, so a new motion replaces the one before; the hand moves from where
// it is and with the rotation it has. Hiding the hand does not stop a motion.
class HandHint {
public:
    static constexpr const char* kImage = "Hand_Hint.png";

    // The hand at `point`, scale 1.0, added to `layer` at `z`.
    static engine::Sprite* create(engine::Node* layer, engine::Point point, int z, float rotationDegrees, bool visible);
    // A hidden copy of the hand used only for its bounding box (z 0).
    static engine::Sprite* createHitBox(engine::Node* layer, engine::Point point);

    enum class JumpEase { None, BaseBounce };
    // Jumps in place forever: jump-by(T, (0, 0), height, 1), period T.
    static void HintJumpLoop(engine::Sprite* hand, float durationSeconds, float height, JumpEase ease);
    // Washing's paused jump: forever(delay 2.0 s, show, jump-by(1.0 s, (0, 0), 50, 1)).
    static void HintPausedJumpLoop(engine::Sprite* hand);

    // Rotation 45, then forever(move-to(0.5 s, a), move-to(0.5 s, b)).
    static void HintWiggle(engine::Sprite* hand, engine::Point a, engine::Point b);
    // Places the hand at p and wiggles 10 to either side of it.
    static void HintWiggleAround(engine::Sprite* hand, engine::Point p);

    enum class LeadIn {
        ShowThenHalfSecond, // (show, delay 0.5 s): EatingFood, Iron, Washing
        DelayPointNine,     // (delay 0.9 s): EatingCompition, whose hand shows already
    };
    // Places the hand at `start` and shows a drag to `target` forever,
    // coming back to `back` (2.7 s cycles, 3.1 s with the 0.9 s lead-in).
    static void HintDragDemo(engine::Sprite* hand, engine::Point start, engine::Point target, engine::Point back,
                             LeadIn leadIn);

    enum class Park {
        Hide,              // stop, hide, park: sports, Washing's early finish
        KeepVisible,       // stop, park: EatingCompition, Sewing
        ScaleZeroThenHide, // stop, park, scale 0, hide: EatingFood
        HideThenScaleZero, // stop, hide, scale 0, park: Iron
    };
    // Stops the hand and moves it to the parking place (10000, 10000).
    static void HintPark(engine::Sprite* hand, Park how);
    // Stops the hand and hides it where it is (while a tool is held).
    static void HintHideInPlace(engine::Sprite* hand);
};
