#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "frame/GameLayer.h"
#include "rig/CharacterRig.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class Scene;
} // namespace engine

// The eating race against the girl (levels 7, 15, 20, 28), a 60 s round.
// The child takes a fruit from the basket on the right, drags it onto the
// plate and bites it by tapping the plate; every fruit eaten up raises the
// child's bar and scores. The girl eats one fruit after another on her own
// at the world's pace and raises her bar. The round ends at time-up or at
// the first clock tick after a bar has passed 99. The tutorial's fruit,
// shown by the hand, counts for nothing and starts the countdown.
class EatingCompition_PlayArea : public GameLayer<EatingCompition_PlayArea, GameKind::EatingCompition>,
                                 public CharacterRig {
public:
    // Begin: the ripple, the girl's eyes on the finger while no fruit lies on
    // the plate, a fruit taken from the basket, a bite on the plate. Move:
    // the eyes, the drag of the taken fruit onto the plate. End: the eyes
    // back to rest, a fruit let go short of the plate slides back.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // The girl (CharacterRig) without expressions: her build and rest points.
    void CharacterCreate() { buildCharacter(RigGame::EatingCompition, RigHost::forLayer(this)); }
    void CharacterPosition() { positionCharacter(); }
    // Builds the girl's chewing loop and her hand's lift and lowering once.
    void EatingExpressionCreate();
    // The girl starts her next fruit, unless the round is over.
    void EatingExpressionStart();
    // Her fruit is eaten (the hand's sequence calls it): her bar rises, she
    // rests, and the next fruit starts 0.1 s later.
    void EatingExpressionStop();
    // One crumb system at her mouth, every part of her fruit.
    void Eating_Particals();

    // World pacing: the girl's chewing frames, her fruit's parts (and her
    // crumbs), her hand at the mouth, and the bar steps per fruit (each fruit
    // sets a bar to the whole part of bar + step).
    float lipsDelay = 0.0f;
    float partDelay = 0.0f;
    float handHold = 0.0f;
    float girlStep = 0.0f;
    float childStep = 0.0f;

    // The girl's animations, made once and run again for every fruit.
    engine::RefPtr<engine::Animation> lipsAnimation;
    engine::RefPtr<engine::ActionInterval> lipsAction;
    engine::RefPtr<engine::Action> lipsLoop;
    engine::RefPtr<engine::Animation> handUpAnimation;
    engine::RefPtr<engine::FiniteTimeAction> handUpAction;
    engine::RefPtr<engine::Animation> handDownAnimation;
    engine::RefPtr<engine::FiniteTimeAction> handDownAction;

    engine::Sprite* girlBasket = nullptr;
    engine::Sprite* childBasket = nullptr;
    // A touch inside its box bites the child's fruit.
    engine::Sprite* plate = nullptr;
    engine::Sprite* girlFruit = nullptr;
    engine::RefPtr<engine::Animation> girlFruitAnimation;
    engine::RefPtr<engine::FiniteTimeAction> girlFruitAction;
    engine::Sprite* childFruit = nullptr;
    // Hidden drop target on the plate; its position is the drop point.
    engine::Sprite* plateTarget = nullptr;
    // The child's fruit is out of the basket and not on the plate.
    bool fruitOut = false;
    // Which of its six pieces (1-6) the child's fruit on the plate shows.
    int partsEaten = 0;
    // Kind 1-3 of the child's fruit.
    int childFruitKind = 0;
    // True while the child's fruit lies on the plate; the girl's eyes then
    // keep still.
    bool fruitOnPlate = false;

    // The fill bars: values from 0 (a bar above 99 ends the round) and their
    // bar timers, which fill upward and show at most 100 %.
    engine::Sprite* girlBarHolder = nullptr;
    int girlBar = 0;
    engine::ProgressTimer* girlBarTimer = nullptr;
    engine::RefPtr<engine::Action> girlBarAction;
    engine::Sprite* childBarHolder = nullptr;
    int childBar = 0;
    engine::ProgressTimer* childBarTimer = nullptr;
    engine::RefPtr<engine::Action> childBarAction;

    // The systems made last; every one stays on the layer.
    engine::ParticleSystem* girlCrumbs = nullptr;
    engine::ParticleSystem* biteParticles = nullptr;
    // Kind 1-3 of the girl's fruit.
    int girlFruitKind = 0;
    // The hint has moved to the plate once.
    bool hintShown = false;
    // 1 once the tutorial's fruit has been eaten and the countdown scheduled.
    unsigned char tutorialDone = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    void onGoAfterPlayAction() override { EatingExpressionStart(); }
    bool roundGoalReached() const override { return childBar > 99 || girlBar > 99; }
    int raceChildBar() const override { return childBar; }
    int raceGirlBar() const override { return girlBar; }
    void releaseHeldAtTouchOff() override;

private:
    void buildBaskets();
    void buildBars();
    void takeFruit();
    void biteFruit();
    void fruitEatenUp();
};
