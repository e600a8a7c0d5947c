#pragma once

namespace engine {
class Action;
}

// Press feedback: scale to 1.3, 1.0, 1.1, 1.0 over 0.15, 0.15, 0.1, 0.1 s.
engine::Action* TapBounce();
// Five absolute scale-to steps of 0.15 s: (0.8, 1), (1, 0.8), (0.8, 1), (1, 0.8), (1, 1).
engine::Action* SquashStretch();
// Idle loop of main buttons: forever(delay d1, SquashStretch, delay d2), with
// d1 and d2 = random % 3 + 2 s drawn once when the loop is built.
engine::Action* ButtonWobble();
