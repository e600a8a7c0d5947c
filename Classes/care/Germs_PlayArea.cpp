#include "care/Germs_PlayArea.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/SceneHelpers.h"
#include "frame/StepFeedback.h"
#include "shell/ButtonActions.h"

#include <string>

using engine::Point;
using SceneHelpers::addSprite;
using SceneHelpers::formatNumber;
using SceneHelpers::loopEffect;
using SceneHelpers::playEffect;
using SceneHelpers::stopAllEffects;

namespace {

constexpr int kGerms = Germs_PlayArea::kGermCount;

// Where the germs show, one each; the shuffle decides which germ goes where.
constexpr std::array<Point, kGerms> kGermSpots = {{
    {333, 867},
    {440, 846},
    {526, 723},
    {294, 791},
    {221, 719},
    {303, 432},
    {451, 380},
    {331, 292},
    {450, 226},
}};

// The blast's tint when germ i dies, by germ (not by spot).
constexpr std::array<engine::Color3B, kGerms> kBlastTints = {{
    {55, 3, 86},
    {241, 89, 42},
    {169, 124, 80},
    {173, 30, 34},
    {17, 168, 158},
    {62, 133, 62},
    {36, 134, 200},
    {241, 235, 48},
    {51, 131, 196},
}};

// The dust overlay by world, in the face container's own space.
constexpr std::array<Point, 4> kDustClothPoints = {{{390, 305}, {384, 298}, {384, 284}, {390, 328}}};

// Drawing order in the layer.
constexpr int kFlowersZ = 0;
constexpr int kGermZ = 10;
constexpr int kToolZ = 10;
constexpr int kSprayMistZ = 11;
constexpr int kBlastZ = 15;
constexpr int kStepParticlesZ = 30;
// The dust overlay in the face container.
constexpr int kDustClothZ = 10;

// A germ shows for 1.9 s of every cycle: grows in, stays 1 s, shrinks away;
// the waits before and after are drawn per germ, 1 to 3 s each.
constexpr uint32_t kGermWaitChoices = 3;
constexpr float kGermShownSeconds = 1.0f;
constexpr float kGermShrinkSeconds = 0.15f;
constexpr float kGermFadeSeconds = 0.2f;

constexpr float kBlastSecondsPerFrame = 0.1f;
constexpr int kBlastFrames = 5;
constexpr int kPointsPerGerm = 10;

// A spot drawn again and again is normally free within a few draws; a random
// source stuck on taken spots (a scripted one repeating a value) gets the
// first free spot after this many draws instead of looping forever.
constexpr int kShuffleDrawLimit = 1000;

// The tools wait left of the screen and rest at their working point while
// their step is on.
constexpr Point kToolWaitingPoint{-100, 200};
constexpr Point kToolRestPoint{100, 200};
constexpr Point kTowelAnchor{0.3f, 1.0f};
constexpr float kToolInSeconds = 0.5f;
constexpr float kToolBackSeconds = 0.3f;
constexpr float kSprayInDelaySeconds = 0.5f;
// The spray's delayed move-in, so a later prompt replaces it instead of
// adding a second move to it.
constexpr int kSprayInActionTag = 1;
constexpr float kTowelWiggleStepSeconds = 0.1f;
constexpr float kTowelWiggleDegrees = 30.0f;
// Each rub over the dust takes this much opacity away (255 / 3 = 85 rubs).
constexpr int kDustFadePerRub = 3;

// The mist sits above the finger; the spray's nozzle is there.
constexpr Point kSprayMistOffset{5, 125};
constexpr Point kSprayMistParkedPoint{1000, 200};
constexpr float kFlowersBloomSeconds = 3.0f;
constexpr float kFlowersWiltSeconds = 3.0f;

constexpr Point kHeartsPoint{384, -200};
constexpr Point kDustDonePoint{384, 350};

// Germ voices: every other second from 56 s left while germs remain.
constexpr int kGermVoiceFromSeconds = 57;
constexpr std::array<const char*, 3> kGermVoices = {"Germs_1.m4a", "Germs_2.m4a", "Germs_3.m4a"};

constexpr const char* kDustPrompt = "Clean_Up_The_Dust_Please.m4a";

float drawGermWaitSeconds() {
    return static_cast<float>(engine::randomBelow(kGermWaitChoices) + 1);
}

// forever[delay a, SquashStretch, delay 1, shrink to nothing, delay b].
engine::Action* germPulse(float firstWaitSeconds, float secondWaitSeconds) {
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(firstWaitSeconds),
        static_cast<engine::FiniteTimeAction*>(SquashStretch()),
        engine::DelayTime::create(kGermShownSeconds),
        engine::ScaleTo::create(kGermShrinkSeconds, 0.0f, 0.0f),
        engine::DelayTime::create(secondWaitSeconds),
    }));
}

engine::ParticleSystem* addParticles(engine::Node* parent, const char* file, Point point, int z) {
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (!particles) return nullptr;
    particles->setPosition(point);
    particles->setScale(DesignSpace::scaleAvg);
    parent->addChild(particles, z);
    particles->setVisible(false);
    return particles;
}

} // namespace

// --- Scene build ------------------------------------------------------------------

bool Germs_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), world());
    engine::Sprite* background = engine::Sprite::create("Germs_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    buildRoundHud(this, values());
    armCountdownStarter();
    buildSettingsPanel(*this);

    flowerParticles = addParticles(this, "Flower_Particals.plist", DesignSpace::centre, kFlowersZ);
    CharacterCreate();
    scheduleRandomExpression();
    dustCloth = engine::Sprite::create(formatNumber("Germs_Char%d_Dust_Cloth.png", kRigCharacter));
    dustCloth->setScale(DesignSpace::scaleAvg);
    faceLayer->addChild(dustCloth, kDustClothZ);
    dustCloth->setPosition(kDustClothPoints[static_cast<std::size_t>(world() - 1)]);
    buildGerms();
    buildTools();

    playEffect("Yak_So_Smelly.m4a");
    return true;
}

void Germs_PlayArea::buildGerms() {
    for (int i = 0; i < kGerms; ++i) {
        engine::Sprite* germ = engine::Sprite::create(formatNumber("Germs%d_Char.png", i + 1));
        germ->setPosition(DesignSpace::parkingPoint);
        germ->setScale(0.0f, 0.0f);
        addChild(germ, kGermZ);
        // Two draws per germ, the first wait first.
        const float firstWait = drawGermWaitSeconds();
        const float secondWait = drawGermWaitSeconds();
        germ->runAction(germPulse(firstWait, secondWait));
        germs[static_cast<std::size_t>(i)] = germ;
    }
    germSpots = kGermSpots;
    blastSprite = addSprite(this, "Germs_Blast1_Animation.png", DesignSpace::parkingPoint, kBlastZ);
    RND_GERMS_GENERATOR_POS();
}

void Germs_PlayArea::buildTools() {
    towel = addSprite(this, "Germs_Towel_Move.png", kToolWaitingPoint, kToolZ);
    towel->setAnchorPoint(kTowelAnchor);
    spray = addSprite(this, "Germs_Spray_Move.png", kToolWaitingPoint, kToolZ);
    sprayParticles = addParticles(this, "Germs_Spray_Particals.plist", kSprayMistParkedPoint, kSprayMistZ);
}

void Germs_PlayArea::RND_GERMS_GENERATOR_POS() {
    for (int germ = 0; germ < kGerms; ++germ) {
        uint32_t spot = engine::randomBelow(kGerms);
        for (int draws = 1; spotTaken[spot]; ++draws) {
            if (draws < kShuffleDrawLimit) {
                spot = engine::randomBelow(kGerms);
                continue;
            }
            spot = 0;
            while (spotTaken[spot])
                ++spot;
        }
        spotTaken[spot] = true;
        germs[static_cast<std::size_t>(placedCount)]->setPosition(germSpots[spot]);
        ++placedCount;
    }
    placedCount = 0;
    spotTaken.fill(false);
}

void Germs_PlayArea::PlayAction() {
    startRoundClock();
    setTouchEnabled(true);
}

// --- Touch handlers -----------------------------------------------------------------

void Germs_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesBegan(touches);
    eyeFollowBegan(touchPoint);
    tapGerms();
    grabTowel();
    grabSpray();
}

void Germs_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesMoved(touches);
    eyeFollowMoved(touchPoint);
    rubTowel();
    moveSpray();
}

void Germs_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesEnded(touches);
    eyeFollowRestore();
    releaseTowel();
    const bool sprayWasDone = sprayDone;
    releaseSpray();
    endGermStepOnceAllDead();
    if (dustDone) promptSpray();
    if (sprayDone) finishSprayStep(!sprayWasDone);
    if (allTasksDone()) FinishRound();
    // Also on the touch that finishes the round; GameOverAction stops it again.
    eyeFollowRearm();
}

// --- Germs ----------------------------------------------------------------------------

void Germs_PlayArea::tapGerms() {
    // Every live germ under the finger dies, not only the first.
    for (int i = 0; i < kGerms; ++i) {
        engine::Sprite* germ = germs[static_cast<std::size_t>(i)];
        if (germKilled[static_cast<std::size_t>(i)]) continue;
        if (!germ->boundingBox().containsPoint(touchPoint)) continue;
        germ->stopAllActions();
        germ->setScale(DesignSpace::scaleAvg);
        GermsBlastAnimation(i);
    }
}

void Germs_PlayArea::GermsBlastAnimation(int i) {
    if (i < 0 || i >= kGerms) return;
    const auto index = static_cast<std::size_t>(i);
    engine::Sprite* germ = germs[index];
    playEffect("Germs_Kill.m4a");
    blastSprite->setColor(kBlastTints[index]);
    germKilled[index] = true;
    blastSprite->setPosition(germ->position());
    // It stays on its spot, invisible, and never pulses again.
    germ->runAction(engine::FadeOut::create(kGermFadeSeconds));

    blastAnimation.reset(engine::Animation::create(kBlastSecondsPerFrame));
    for (int frame = 1; frame <= kBlastFrames; ++frame)
        blastAnimation->addFrameWithFileName(formatNumber("Germs_Blast%d_Animation.png", frame));
    blastAction.reset(engine::Animate::create(blastAnimation.get()));
    blastSprite->runAction(blastAction.get());

    addScore(kPointsPerGerm);
}

void Germs_PlayArea::endGermStepOnceAllDead() {
    if (germsCleared) return;
    for (bool killed : germKilled)
        if (!killed) return;
    stopAllEffects();
    playEffect(kDustPrompt);
    germsCleared = 1;
    towel->runAction(engine::MoveTo::create(kToolInSeconds, kToolRestPoint));
    heartParticles = StepSuccess(this, "Germs_Heart_Particals.plist", kHeartsPoint, kStepParticlesZ);
}

// --- Towel ----------------------------------------------------------------------------

void Germs_PlayArea::grabTowel() {
    // Only the towel under the finger counts, whatever the step.
    if (!towel->boundingBox().containsPoint(touchPoint)) return;
    towelHeld = true;
    loopEffect("TowelRub.m4a");
    towel->stopAllActions();
    towel->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateTo::create(kTowelWiggleStepSeconds, kTowelWiggleDegrees),
        engine::RotateTo::create(kTowelWiggleStepSeconds, -kTowelWiggleDegrees),
        engine::RotateTo::create(kTowelWiggleStepSeconds, 0.0f),
    })));
}

void Germs_PlayArea::rubTowel() {
    if (!germsCleared || !towelHeld) return;
    towel->setPosition(touchPoint);
    // The dust's box is taken in the face container's own space.
    if (!towel->boundingBox().intersectsRect(dustCloth->boundingBox())) return;
    if (dustCloth->opacity() != 0) {
        dustCloth->setOpacity(static_cast<uint8_t>((dustCloth->opacity() - kDustFadePerRub) % 256));
        return;
    }
    if (dustDone) return;
    dustParticles = StepSuccess(this, "Germs_Dust_Complete.plist", kDustDonePoint, kStepParticlesZ);
    dustCloth->setOpacity(0);
    dustDone = 1;
    TimeBonus();
}

void Germs_PlayArea::releaseTowel() {
    if (!towelHeld) return;
    stopAllEffects();
    // The wiggle stops at whatever angle it has.
    towel->stopAllActions();
    towel->runAction(engine::MoveTo::create(kToolBackSeconds, kToolRestPoint));
    towelHeld = false;
    if (!dustDone) {
        stopAllEffects();
        playEffect(kDustPrompt);
    }
}

// --- Spray ----------------------------------------------------------------------------

void Germs_PlayArea::grabSpray() {
    // Only the spray under the finger counts, whatever the step.
    if (!spray->boundingBox().containsPoint(touchPoint)) return;
    sprayHeld = true;
    loopEffect("Single_Spray.m4a");
    spray->stopAllActions();
    if (sprayParticles) {
        sprayParticles->setVisible(true);
        sprayParticles->setPosition(touchPoint + kSprayMistOffset);
    }
}

void Germs_PlayArea::moveSpray() {
    if (!sprayHeld) return;
    spray->setPosition(touchPoint);
    if (sprayParticles) {
        sprayParticles->setVisible(true);
        sprayParticles->setPosition(touchPoint + kSprayMistOffset);
    }
    if (flowersArmed || !flowerParticles) return;
    flowersArmed = true;
    flowerParticles->stopAllActions();
    flowerParticles->runAction(
        engine::Sequence::create({engine::DelayTime::create(kFlowersBloomSeconds), engine::Show::create()}));
}

void Germs_PlayArea::releaseSpray(bool counts) {
    if (!sprayHeld) return;
    stopAllEffects();
    // Only a hold whose first move came 3 s ago or more has flowers.
    if (counts && flowerParticles && flowerParticles->isVisible()) sprayDone = 1;
    if (sprayParticles) sprayParticles->setVisible(false);
    flowersArmed = false;
    if (flowerParticles) {
        flowerParticles->stopAllActions();
        flowerParticles->runAction(
            engine::Sequence::create({engine::DelayTime::create(kFlowersWiltSeconds), engine::Hide::create()}));
    }
    spray->stopAllActions();
    spray->runAction(engine::MoveTo::create(kToolBackSeconds, kToolRestPoint));
    sprayHeld = false;
}

void Germs_PlayArea::promptSpray() {
    if (!sprayDone) {
        stopAllEffects();
        playEffect("Use_The_Spray_For_Fresh_Smell.m4a");
    }
    towelHeld = false;
    towel->stopAllActions();
    towel->runAction(engine::MoveTo::create(kToolInSeconds, kToolWaitingPoint));
    spray->stopActionByTag(kSprayInActionTag);
    engine::Action* moveIn = engine::Sequence::create(
        {engine::DelayTime::create(kSprayInDelaySeconds), engine::MoveTo::create(kToolInSeconds, kToolRestPoint)});
    moveIn->setTag(kSprayInActionTag);
    spray->runAction(moveIn);
}

void Germs_PlayArea::finishSprayStep(bool justDone) {
    sprayHeld = false;
    // Also cancels the move-in the prompt has just started.
    spray->stopAllActions();
    spray->runAction(engine::MoveTo::create(kToolInSeconds, kToolWaitingPoint));
    // The bonus comes once, at the touch end that finished the step.
    if (justDone) TimeBonus();
}

// --- Round clock and result --------------------------------------------------------------

void Germs_PlayArea::onTickBeforeClockSound() {
    if (!germsCleared && secondsLeft <= kGermVoiceFromSeconds && secondsLeft % 2 == 0)
        playEffect(kGermVoices[engine::randomBelow(static_cast<uint32_t>(kGermVoices.size()))]);
}

void Germs_PlayArea::onTickAfterClockSound() {
    if (secondsLeft == values().roundSeconds) playEffect("Tap_On_Germs_Now.m4a");
}

void Germs_PlayArea::releaseHeldAtTouchOff() {
    releaseTowel();
    releaseSpray(false);
}

bool Germs_PlayArea::allTasksDone() const {
    return germsCleared && dustDone && sprayDone;
}
