#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

// Feedback the guided steps of the clothes-care, eating and dress-up games
// share. The squash-and-stretch of the germs and the water drops is the
// buttons' SquashStretch (shell/ButtonActions.h); the time bonus, which needs
// the score and the clock, is PlayArea::TimeBonus.

// A short pop: the node's running actions stop, then it scales to 1.2 over
// 0.2 s and back to 1 over 0.1 s, both with a back-out ease.
void PopPulse(engine::Node* node);

// A step done: a new particle system from `particleFile` at `point`, scale 1,
// added to `layer` at `z`, then "Particle_Sound1.m4a" or "..._Sound2.m4a"
// (one random draw). The system stays on the layer until the scene goes; the
// game keeps the returned pointer in its member (null when the file could not
// be read, in which case only the sound plays).
engine::ParticleSystem* StepSuccess(engine::Node* layer, const char* particleFile, engine::Point point, int z);

// A wrong move with a tool: the tool's actions stop, it goes back to
// `restPoint` and pops (PopPulse), and "Refuse_Action.m4a" plays.
void StepRefusal(engine::Node* tool, engine::Point restPoint);
// The lighter refusal: "Refuse_Action.m4a" alone.
void StepRefusal();
