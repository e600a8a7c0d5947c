#pragma once

#include "engine/base/Ref.h"
#include "rig/GirlPlayArea.h"

#include <array>

namespace engine {
class Action;
class Animation;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

// Killing germs, wiping dust and spraying clothes (levels 2, 16, 21, 26): a
// 60 s round in three steps in a fixed order. Nine germs pulse in and out
// around the girl and die at a tap; once all are dead, a towel comes in to rub
// the dust overlay off her; then a spray bottle, held and moved until flowers
// bloom. Each step sets its task flag; all three are needed for any star and
// end the round early.
//
// The step rules live in the three touch handlers, which test the flags in a
// fixed order at every event, so one touch end can complete several steps.
class Germs_PlayArea : public GirlPlayArea<Germs_PlayArea, GameKind::Germs, RigGame::Germs> {
public:
    static constexpr int kGermCount = 9;

    // Touch begin: the ripple, the girl's eyes on the finger, the germ tap
    // (every live germ under the finger dies), the towel grab, the spray grab.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Touch move: the eyes, the towel rub over the dust, the spray move.
    void touchesMoved(const engine::TouchSet& touches) override;
    // Touch end: the eyes back to rest, the towel and spray released, the end
    // of the germ step, the spray prompt and bonus, the early end once all
    // three tasks are done, and last the girl's random expression re-armed.
    void touchesEnded(const engine::TouchSet& touches) override;

    // Places the nine germs on the nine spots in a random order (build only).
    void RND_GERMS_GENERATOR_POS();
    // Kills germ i (0-8): its blast, +10 and a praise line on multiples of
    // 20 or 15.
    void GermsBlastAnimation(int i);

    // --- Game state (every member 0 until BuildScene) -------------------------
    // The dust overlay on the girl: a child of the face container.
    engine::Sprite* dustCloth = nullptr;
    std::array<engine::Point, kGermCount> germSpots{};
    // Germ i shows "Germs<i+1>_Char.png".
    std::array<engine::Sprite*, kGermCount> germs{};
    std::array<bool, kGermCount> germKilled{};
    // Task flags, 0 or 1, never cleared once set: the germ step is over (at
    // the first touch end after the ninth kill), the dust is wiped off, the
    // spray step is done.
    unsigned char germsCleared = 0;
    // The blast shown where a germ died; it keeps the last frame there.
    engine::Sprite* blastSprite = nullptr;
    // The latest blast's animation and action (each blast makes new ones).
    engine::RefPtr<engine::Animation> blastAnimation;
    engine::RefPtr<engine::Action> blastAction;
    // Scratch of the shuffle: all false and 0 outside it.
    std::array<bool, kGermCount + 1> spotTaken{};
    int placedCount = 0;
    engine::Sprite* towel = nullptr;
    bool towelHeld = false;
    unsigned char dustDone = 0;
    engine::Sprite* spray = nullptr;
    bool sprayHeld = false;
    unsigned char sprayDone = 0;
    // The mist above the finger while the spray is held.
    engine::ParticleSystem* sprayParticles = nullptr;
    // Shown 3 s after the first move of a spray hold; a release counts only
    // while they show.
    engine::ParticleSystem* flowerParticles = nullptr;
    // The flowers' delayed show was started in the current hold.
    bool flowersArmed = false;
    engine::ParticleSystem* heartParticles = nullptr;
    engine::ParticleSystem* dustParticles = nullptr;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    // The germ voices while germs remain, and the start voice at the first tick.
    void onTickBeforeClockSound() override;
    void onTickAfterClockSound() override;
    bool allTasksDone() const override;
    void releaseHeldAtTouchOff() override;

private:
    void buildGerms();
    void buildTools();
    // The steps of the touch handlers, in the order they run.
    void tapGerms();
    void grabTowel();
    void grabSpray();
    void rubTowel();
    void moveSpray();
    void releaseTowel();
    // `counts`: a hold with flowers finishes the spray step (a finger's lift;
    // not the let-go at time-up).
    void releaseSpray(bool counts = true);
    void endGermStepOnceAllDead();
    void promptSpray();
    void finishSprayStep(bool justDone);
};
