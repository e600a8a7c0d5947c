/*
 * Gives the player feedback on a guided step: a pop of the node, particles with a sound for
 * success, or a sound with the tool sent home for a refusal. The functions keep no state of their
 * own and accept null nodes, in which case the sounds still play.
 */
#include "frame/StepFeedback.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Node.h"

#include <cstdio>

namespace {

constexpr float kPopGrowSeconds = 0.2f;
constexpr float kPopGrowScale = 1.2f;
constexpr float kPopSettleSeconds = 0.1f;
constexpr const char* kRefuseSound = "Refuse_Action.m4a";

} // namespace

// Stopping the running actions first keeps an unfinished pop from fighting the new one over the
// scale. It also ends any other action on the node, such as a move.
void PopPulse(engine::Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopGrowSeconds, kPopGrowScale)),
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopSettleSeconds, 1.0f)),
    }));
}

engine::ParticleSystem* StepSuccess(engine::Node* layer, const char* particleFile, engine::Point point, int z) {
    engine::ParticleSystem* particles = engine::ParticleSystem::create(particleFile);
    if (particles && layer) {
        particles->setPosition(point);
        particles->setScale(1.0f);
        layer->addChild(particles, z);
    }
    char sound[32];
    // The draw modulo 2 is 0 or 1, and adding 1 gives the file number: a draw of 7 gives 1 + 1 =
    // 2.
    std::snprintf(sound, sizeof sound, "Particle_Sound%u.m4a", engine::randomDraw() % 2u + 1u);
    engine::audioEngine().playEffect(sound, false);
    // Without a layer the particles have no parent to keep them alive, so the pointer is not
    // handed out.
    return layer ? particles : nullptr;
}

void StepRefusal(engine::Node* tool, engine::Point restPoint) {
    if (tool) {
        // A move still running would carry the tool away from restPoint again, so it is stopped
        // before the position is set.
        tool->stopAllActions();
        tool->setPosition(restPoint);
        PopPulse(tool);
    }
    StepRefusal();
}

void StepRefusal() {
    engine::audioEngine().playEffect(kRefuseSound, false);
}
