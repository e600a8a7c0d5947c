/*
 * Runs a whole round of a sports game from the sport's table row. BuildScene creates every sprite
 * once; a tap on the starter ball begins the countdown, and PlayAction then schedules the throws.
 * Each throw picks a free slot, sets its in-flight flag and runs an arc that ends in a reset. A
 * tap on a flying slot cancels that arc and its reset, so the hit effect clears the flag instead.
 * That flag is the state shared by slot choice, touch and reset, and each path out of flight must
 * clear it.
 */
#include "sports/SportsPlayArea.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"
#include "frame/SceneHelpers.h"
#include "shell/ButtonActions.h"
#include "shell/Globals.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using engine::Point;

namespace {

using SceneHelpers::addSprite;
using SceneHelpers::formatNumber;
using SceneHelpers::playEffect;

// The starter ball reaches full size after 1.0 s, stops spinning at 1.5 s and lands at 0.3 + 1.5 =
// 1.8 s.
constexpr float kStarterGrowSeconds = 1.0f;
constexpr float kStarterSpinSeconds = 1.5f;
constexpr float kStarterSpinDegrees = 720.0f;
constexpr float kStarterDelaySeconds = 0.3f;
constexpr float kStarterJumpSeconds = 1.5f;

// Jump, shrink and return take 1.5 + 0.1 + 0.1 = 1.7 s after the row's jump delay. The spin
// therefore sets the flight length as long as that delay is at most 0.8 s; a longer one would
// postpone the reset.
constexpr float kThrowGrowSeconds = 1.0f;
constexpr float kThrowSpinSeconds = 2.5f; // the length of a flight: the reset comes after it
constexpr float kThrowSpinDegrees = 720.0f;
constexpr float kThrowJumpSeconds = 1.5f;
constexpr float kThrowShrinkSeconds = 0.1f;
constexpr float kThrowReturnSeconds = 0.1f;

constexpr float kPumpSeconds = 0.1f;
constexpr float kPumpScale = 1.2f;

constexpr float kGoalScaleSeconds = 1.0f;
constexpr float kGoalHopSeconds = 1.0f;

constexpr float kHitShrinkSeconds = 0.1f;

constexpr float kCatWaitSeconds = 3.0f;
constexpr float kCatMoveSeconds = 0.5f;
constexpr float kCatPauseSeconds = 0.5f;

constexpr int kBombPenalty = 5;
constexpr int kBallPoints = 10;

float unitDraw() {
    return static_cast<float>(engine::random01());
}

} // namespace

// --- Scene build ---------------------------------------------------------------

bool SportsPlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);

    const SportValues& row = sportRow();
    // The low two bits give 0 to 3, so a draw of 6 becomes 2 and then character 3. The numbers
    // must be drawn before buildSide, which puts them into the image names. Both sides may get the
    // same character.
    if (row.hasThrowerCharacters) {
        side(Side::Left).throwerChar = static_cast<int>(engine::randomDraw() & 3u) + 1;
        side(Side::Right).throwerChar = static_cast<int>(engine::randomDraw() & 3u) + 1;
    }

    buildScenery();
    buildSportsBackButton(*this);
    buildRoundHud(this, values());
    buildSide(Side::Left);
    buildSide(Side::Right);
    buildHandHint();
    // Comes after buildSide because it animates the Left thrower, whose pointer is null until
    // then.
    buildStarterBall();
    return true;
}

void SportsPlayArea::buildScenery() {
    const SportValues& row = sportRow();
    for (std::size_t i = 0; i < row.sceneryCount; ++i) {
        const SceneryPiece& piece = row.scenery[i];
        // Clouds are a particle system and not a sprite, so they are handled before addSprite and
        // skip the role switch.
        if (piece.role == SceneryRole::Clouds) {
            // A missing or broken plist is logged by the engine; the scene goes on without clouds.
            clouds = engine::ParticleSystem::create(piece.file);
            if (!clouds) continue;
            clouds->setPosition(piece.point);
            clouds->setScale(DesignSpace::scaleAvg);
            addChild(clouds, piece.z);
            continue;
        }
        engine::Sprite* sprite = addSprite(this, piece.file, piece.point, piece.z);
        if (piece.flipX) sprite->setFlipX(true);
        switch (piece.role) {
        case SceneryRole::Sky:
            sky = sprite;
            break;
        case SceneryRole::Background:
            background = sprite;
            break;
        case SceneryRole::UnheldBackground:
            break;
        case SceneryRole::Leaves1:
            leaves1 = sprite;
            sprite->runAction(ButtonWobble());
            break;
        case SceneryRole::Leaves2:
            leaves2 = sprite;
            sprite->runAction(ButtonWobble());
            break;
        case SceneryRole::NetBack:
            netBack = sprite;
            break;
        case SceneryRole::NetTop:
            netTop = sprite;
            break;
        case SceneryRole::Net:
            net = sprite;
            break;
        case SceneryRole::Building:
            building = sprite;
            break;
        case SceneryRole::CatFace: {
            catFace = sprite;
            // One cycle lasts 3.0 + 0.5 + 0.5 + 0.5 = 4.5 s. Both moves go to fixed points, so the
            // cat does not drift however long the scene runs.
            Point down = piece.point;
            Point up(down.x, down.y + SportsLayout::kCatPeekRise);
            sprite->runAction(engine::RepeatForever::create(engine::Sequence::create({
                engine::DelayTime::create(kCatWaitSeconds),
                engine::MoveTo::create(kCatMoveSeconds, up),
                engine::DelayTime::create(kCatPauseSeconds),
                engine::MoveTo::create(kCatMoveSeconds, down),
            })));
            break;
        }
        case SceneryRole::Clouds:
            break;
        }
    }
}

void SportsPlayArea::buildSide(Side s) {
    const SportValues& row = sportRow();
    const SportSideValues& values = row.side(s);
    SportsSide& nodes = side(s);

    // With characters, throwerImage is a format that takes the character number; otherwise it is
    // the complete file name.
    std::string throwerFile =
        row.hasThrowerCharacters ? formatNumber(row.throwerImage, nodes.throwerChar) : std::string(row.throwerImage);
    nodes.thrower = addSprite(this, throwerFile, values.throwerPoint, row.throwerZ);
    if (values.throwerFlipped) nodes.thrower->setFlipX(true);
    if (values.throwerHidden) nodes.thrower->setVisible(false);

    for (int i = 0; i < SportsPool::kSlotCount; ++i) {
        const char* file = SportsPool::isBombSlot(i) ? row.bombImage : row.ballImage;
        // With slotZByIndex, slots 0, 8 and 16 share z 0, while the bombs 7, 15 and 23 share z 7.
        int z = row.slotZByIndex ? i % 8 : SportsLayout::kSlotZ;
        engine::Sprite* slot = addSprite(this, file, values.startPoint, z);
        slot->setScale(0);
        nodes.inFlight[static_cast<std::size_t>(i)] = 0;
        // slotIsFree rejects a visible slot when this option is set, so a slot left visible here
        // could never be thrown.
        if (row.freeSlotsHidden) slot->setVisible(false);
        nodes.slots[static_cast<std::size_t>(i)] = slot;
    }

    // The loop variable is a reference to the array's pointer, so each new sprite is stored in
    // hitSprites. They wait at scale 0 until showBallHit moves and grows one.
    for (engine::Sprite*& hit : nodes.hitSprites) {
        hit = engine::Sprite::create(row.hitImage);
        hit->setPosition(DesignSpace::parkingPoint);
        hit->setScale(0);
        hit->setAnchorPoint(row.hitAnchor);
        addChild(hit, SportsLayout::kHitSpriteZ);
        if (s == Side::Right) hit->setFlipX(true);
    }

    nodes.blast = addSprite(this, SportsLayout::kBlastFirstFrame, DesignSpace::parkingPoint, values.blastZ);

    // Without characters throwAnimate stays null, which is why the throw code tests it before
    // running it.
    if (row.hasThrowerCharacters) {
        nodes.throwAnimation.reset(engine::Animation::create(row.throwFrameSeconds));
        for (const char* frame : row.throwFrames)
            nodes.throwAnimation->addFrameWithFileName(formatNumber(frame, nodes.throwerChar));
        nodes.throwAnimate.reset(engine::Animate::create(nodes.throwAnimation.get()));
    }
}

void SportsPlayArea::buildStarterBall() {
    const SportValues& row = sportRow();
    starterBall = addSprite(this, row.ballImage, row.side(Side::Left).startPoint, SportsLayout::kStarterZ);
    starterBall->setScale(0);
    float height = SportsLayout::kJumpHeightBase + SportsLayout::kJumpHeightSpan * unitDraw();
    starterBall->runAction(engine::Spawn::create({
        engine::ScaleTo::create(kStarterGrowSeconds, 1.0f),
        engine::RotateBy::create(kStarterSpinSeconds, kStarterSpinDegrees),
        engine::Sequence::create({
            engine::DelayTime::create(kStarterDelaySeconds),
            engine::JumpTo::create(kStarterJumpSeconds, row.starterLanding, height, 1),
        }),
    }));
    throwStarterBall();
}

// The Left thrower shows the StarterBall's throw (Tennis: its machine pumps once).
void SportsPlayArea::throwStarterBall() {
    SportsSide& left = side(Side::Left);
    // The pump swells the machine from 1.0 to 1.2 and back in 0.2 s.
    if (sportRow().machinePump) {
        left.thrower->runAction(engine::Sequence::create({
            engine::ScaleTo::create(kPumpSeconds, kPumpScale),
            engine::ScaleTo::create(kPumpSeconds, 1.0f, 1.0f),
        }));
    } else if (left.throwAnimate) {
        left.thrower->runAction(left.throwAnimate.get());
    }
}

// --- Throw engine --------------------------------------------------------------

void SportsPlayArea::PlayAction() {
    startRoundClock();

    // Called for the interval bounds only; the returned slot is dropped. It must run before the
    // interval is computed, since the bounds start at 0 and would give an interval of 0.
    Complexity_Calculator(1);
    SportsSide& left = side(Side::Left);
    // Drawn once and then repeated by the schedule for the round. With bounds of 2 and 4 s, a draw
    // of 0.25 gives 2 + 0.25 * 2 = 2.5 s.
    float leftInterval = left.throwIntervalMin + unitDraw() * (left.throwIntervalMax - left.throwIntervalMin);
    scheduleThrow(Side::Left, leftInterval);

    if (Char_Selection_Global > 1) {
        Complexity_Calculator(2);
        SportsSide& right = side(Side::Right);
        // The Right interval is drawn between the Left minimum and the Right
        // maximum; Complexity_Calculator sets both minimums alike.
        float rightInterval = left.throwIntervalMin + unitDraw() * (right.throwIntervalMax - left.throwIntervalMin);
        scheduleThrow(Side::Right, rightInterval);
    }
}

int SportsPlayArea::Complexity_Calculator(int sideNumber) {
    const SportsSide& chosen = side(sideNumber == 1 ? Side::Left : Side::Right);
    const WorldDifficulty& difficulty = worldDifficulty(Char_Selection_Global);

    // c runs from 1 to 50. If bombWantedAbove were 45, the values 46 to 50 would ask for a bomb, 5
    // in 50 or 10%. The other branch can pick a bomb too, as 3 of its 24 slots are bombs.
    int c = static_cast<int>(engine::randomBelow(50)) + 1;
    int slot = 0;
    if (c > difficulty.bombWantedAbove) {
        for (int bomb : SportsPool::kBombSlots) {
            // Only the flag is tested here. launchThrow puts the result through slotIsFree, which
            // adds the sport's visibility and idle checks, and draws again if it fails.
            if (!chosen.inFlight[static_cast<std::size_t>(bomb)]) {
                slot = bomb;
                break;
            }
        }
    } else {
        slot = static_cast<int>(engine::randomBelow(SportsPool::kSlotCount));
    }

    for (SportsSide& each : sides) {
        each.throwIntervalMin = difficulty.intervalMinSeconds;
        each.throwIntervalMax = difficulty.intervalMaxSeconds;
    }
    return slot;
}

// A ball hit clears the flag while the goal flight is still running, so the flag alone does not
// show that the sprite is idle. The two row options keep such a slot occupied until it is hidden
// or has no actions left; with neither set, it can be thrown again at once.
bool SportsPlayArea::slotIsFree(Side s, int slot) const {
    const SportValues& row = sportRow();
    const SportsSide& nodes = side(s);
    const engine::Sprite* sprite = nodes.slots[static_cast<std::size_t>(slot)];
    if (nodes.inFlight[static_cast<std::size_t>(slot)]) return false;
    if (row.freeSlotsHidden && sprite->isVisible()) return false;
    if (row.freeNeedsIdle && sprite->numberOfRunningActions() > 0) return false;
    return true;
}

void SportsPlayArea::launchThrow(Side s) {
    const SportValues& row = sportRow();
    const SportSideValues& values = row.side(s);
    SportsSide& nodes = side(s);
    int sideNumber = s == Side::Left ? 1 : 2;

    int slot = -1;
    // Each pass draws afresh, so a busy candidate just leads to another choice. The limit ends the
    // loop when every slot is taken, and the repeating schedule tries again at its next tick.
    for (int choice = 0; choice < kMaxSlotChoices; ++choice) {
        int candidate = Complexity_Calculator(sideNumber);
        if (slotIsFree(s, candidate)) {
            slot = candidate;
            break;
        }
    }
    if (slot < 0) {
        engine::log("%s: no free slot on the %s side after %d choices; this throw is skipped", row.className,
                    s == Side::Left ? "Left" : "Right", kMaxSlotChoices);
        return;
    }

    playEffect(row.launchSound);
    engine::Sprite* sprite = nodes.slots[static_cast<std::size_t>(slot)];
    nodes.inFlight[static_cast<std::size_t>(slot)] = 1;
    // A hit or goal flight may have left the sprite on another layer, so it returns to the launch
    // layer. The next lines likewise undo the hiding, position and scale left by its last use.
    if (row.relayerAtLaunch) reorderChild(sprite, SportsLayout::kSlotZ);
    sprite->setVisible(true);
    sprite->setPosition(values.startPoint);
    sprite->setScale(row.launchScale);

    // Two separate draws keep landing point and arc height independent. With targetX0 100 and
    // targetSpanX 200, r1 = 0.5 lands the ball at x = 200.
    float r1 = unitDraw();
    float r2 = unitDraw();
    Point target(values.targetX0 + values.targetSpanX * r1, SportsLayout::kLaunchTargetY);
    float height = SportsLayout::kJumpHeightBase + SportsLayout::kJumpHeightSpan * r2;

    // Actions still running on the sprite (a Tennis goal flight) go on beside the new ones.
    sprite->runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::ScaleTo::create(kThrowGrowSeconds, 1.0f),
            engine::RotateBy::create(kThrowSpinSeconds, kThrowSpinDegrees),
            engine::Sequence::create({
                engine::DelayTime::create(row.jumpDelaySeconds),
                engine::JumpTo::create(kThrowJumpSeconds, target, height, 1),
                engine::ScaleTo::create(kThrowShrinkSeconds, 0.0f),
                engine::MoveTo::create(kThrowReturnSeconds, values.startPoint),
            }),
        }),
        makeResetCall(s, slot),
    }));

    engine::Sprite* thrower = nodes.thrower;
    // The previous throw may still be animating, and throwAnimate is one reused action object, so
    // it is stopped before it runs again. A pump stopped halfway leaves the machine enlarged,
    // hence the return to scale 1 below.
    thrower->stopAllActions();
    if (row.machinePump) {
        thrower->setScale(1.0f, 1.0f);
        thrower->runAction(engine::Sequence::create({
            engine::ScaleTo::create(kPumpSeconds, kPumpScale),
            engine::ScaleTo::create(kPumpSeconds, 1.0f, 1.0f),
        }));
    } else if (nodes.throwAnimate) {
        thrower->runAction(nodes.throwAnimate.get());
    }
}

// Runs as the last step of the launch sequence. It is not reached for a slot that was hit, because
// hitSlot stops that sequence first.
void SportsPlayArea::resetThrow(Side s, int slot) {
    if (slot < 0 || slot >= SportsPool::kSlotCount) {
        engine::log("%s: end of flight for slot %d, which does not exist", sportRow().className, slot);
        return;
    }
    SportsSide& nodes = side(s);
    engine::Sprite* sprite = nodes.slots[static_cast<std::size_t>(slot)];
    sprite->stopAllActions();
    if (sportRow().resetHides) sprite->setVisible(false);
    nodes.inFlight[static_cast<std::size_t>(slot)] = 0;
}

// --- Touch rule ------------------------------------------------------------------

void SportsPlayArea::storeTouchPoint(const engine::TouchSet& touches) {
    // An empty touch set leaves the last stored point unchanged.
    if (touches.empty() || !touches.front()) return;
    touchPoint = touches.front()->location();
}

void SportsPlayArea::touchesMoved(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
}

void SportsPlayArea::touchesEnded(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
}

void SportsPlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    storeTouchPoint(touches);
    Point p = touchPoint;
    UserTouchAction(p);

    // The throwers' boxes take the tap, visible or not (Rugby's hidden Right
    // thrower too): a parked ball waits at scale 0 on its start point inside
    // its thrower's box until its reset, and must not be hit there.
    for (const SportsSide& each : sides)
        if (each.thrower->boundingBox().containsPoint(p)) return;

    engine::Rect area = rippleSprite->boundingBox();
    // The loops do not stop at the first match, so one tap can hit several slots, Left before
    // Right and in slot order. The order can affect the score: from 0, a bomb then a ball gives 0
    // and then 10, while a ball then a bomb gives 10 and then 5.
    for (Side s : {Side::Left, Side::Right}) {
        SportsSide& nodes = side(s);
        for (int i = 0; i < SportsPool::kSlotCount; ++i) {
            // A ball already on its goal flight has its flag cleared, so a second tap on it scores
            // nothing.
            if (!nodes.inFlight[static_cast<std::size_t>(i)]) continue;
            if (!nodes.slots[static_cast<std::size_t>(i)]->boundingBox().intersectsRect(area)) continue;
            hitSlot(s, i, p);
        }
    }

    // starterTapped lets the starter ball start the countdown only once, even though it can still
    // be touched during its goal flight.
    if (!starterTapped && starterBall->boundingBox().intersectsRect(area)) tapStarterBall(p);

    if (sportRow().catMeows && catFace && catFace->boundingBox().intersectsRect(area))
        playEffect(SportsLayout::kMeowSound);
}

void SportsPlayArea::hitSlot(Side s, int slot, Point p) {
    const SportValues& row = sportRow();
    const SportSideValues& values = row.side(s);
    engine::Sprite* sprite = side(s).slots[static_cast<std::size_t>(slot)];

    // Removes the arc together with its pending reset. Otherwise the reset would fire during the
    // goal flight and stop it.
    sprite->stopAllActions();
    // A negative z in the table means the sprite keeps its layer.
    if (values.relayerAtHitZ >= 0) reorderChild(sprite, values.relayerAtHitZ);

    if (SportsPool::isBombSlot(slot)) {
        playEffect(SportsLayout::kBombBlastSound);
        sprite->setVisible(false);
        sprite->setPosition(values.startPoint);
        sprite->setScale(0);
        // The score stops at zero: 3 - 5 becomes 0, not -2.
        score = std::max(0, score - kBombPenalty);
        showScore();
        if (s == Side::Left)
            Bomb_Blast_Left(slot, p);
        else
            Bomb_Blast_Right(slot, p);
        playEffect(SportsLayout::kRefuseSound);
        return;
    }

    runGoalFlight(sprite, s, slot, false);
    playEffect(row.hitSound);
    addScore(kBallPoints);
    // This also clears the in-flight flag, through the sport's own method and showBallHit. Without
    // it the ball could be hit again on its way to the goal.
    runBallHitEffect(s, slot, p);
}

void SportsPlayArea::tapStarterBall(Point p) {
    const SportValues& row = sportRow();
    playEffect(row.hitSound);
    starterBall->stopAllActions();
    if (row.starterRelayerZ >= 0) reorderChild(starterBall, row.starterRelayerZ);
    // In starter form the side and slot arguments are not used; the scale and end point come from
    // the row's starter values.
    runGoalFlight(starterBall, Side::Left, 0, true);
    // Slot 0 selects the Left side's first hit sprite. Its flag is cleared as well, which changes
    // nothing because no throws run before the countdown ends.
    runBallHitEffect(Side::Left, 0, p);
    starterTapped = 1;
    HandHint::HintPark(handHint, HandHint::Park::Hide);
    startCountdown();
}

void SportsPlayArea::runGoalFlight(engine::Sprite* sprite, Side s, int slot, bool starterForm) {
    const SportValues& row = sportRow();
    // Steps are collected in table order and played one after another.
    std::vector<engine::FiniteTimeAction*> moves;
    for (std::size_t i = 0; i < row.goalMoveCount; ++i) {
        const GoalMove& move = row.goalMoves[i];
        switch (move.kind) {
        case GoalMove::Kind::MoveTo: {
            Point to = move.point;
            // The offset goes on a local copy, so the table's point stays fixed. With x 300 and a
            // span of 100, a draw of 0.5 sends the ball to 350.
            if (move.randomSpanX != 0) to.x += move.randomSpanX * unitDraw();
            moves.push_back(engine::MoveTo::create(move.seconds, to));
            break;
        }
        case GoalMove::Kind::Relayer:
            // The re-layer call addresses a pool slot by index, and the starter ball is not in the
            // pool, so the step is left out.
            if (starterForm) break;
            moves.push_back(s == Side::Left
                                ? engine::CallFuncND::create(this, &SportsPlayArea::zOrderChangeLeft, slot)
                                : engine::CallFuncND::create(this, &SportsPlayArea::zOrderChangeRight, slot));
            break;
        case GoalMove::Kind::Hide:
            moves.push_back(engine::Hide::create());
            break;
        case GoalMove::Kind::BackToStart:
            moves.push_back(
                engine::MoveTo::create(move.seconds, starterForm ? row.starterEndPoint : row.side(s).startPoint));
            break;
        }
    }
    float scale = starterForm ? row.starterGoalScale : row.side(s).goalScale;
    // Scaling and the hop run beside the moves for one second each. JumpBy has a zero offset, so
    // it adds only a rise of goalHopHeight and the fall back.
    sprite->runAction(engine::Spawn::create({
        engine::Sequence::create(moves),
        engine::ScaleTo::create(kGoalScaleSeconds, scale),
        engine::JumpBy::create(kGoalHopSeconds, Point(0, 0), row.goalHopHeight, 1),
    }));
}

void SportsPlayArea::zOrderChangeLeft(engine::Node*, int slot) {
    relayerInFlight(Side::Left, slot);
}

void SportsPlayArea::zOrderChangeRight(engine::Node*, int slot) {
    relayerInFlight(Side::Right, slot);
}

void SportsPlayArea::relayerInFlight(Side s, int slot) {
    int z = sportRow().relayerInFlightZ;
    // A negative z means the sport does not re-layer in flight. The slot is checked before it
    // indexes the pool.
    if (z < 0 || slot < 0 || slot >= SportsPool::kSlotCount) return;
    reorderChild(side(s).slots[static_cast<std::size_t>(slot)], z);
}

// --- Hit effects -----------------------------------------------------------------

void SportsPlayArea::showBallHit(Side s, int slot, Point p) {
    const SportValues& row = sportRow();
    const SportSideValues& values = row.side(s);
    SportsSide& nodes = side(s);
    // Slots 2, 10 and 18 share hit sprite 2. Bomb slots give index 7, one past the seven sprites,
    // and are rejected below.
    int index = SportsPool::hitSpriteIndex(slot);
    if (slot < 0 || index >= SportsPool::kHitSpriteCount) {
        engine::log("%s: no hit sprite for slot %d", row.className, slot);
        return;
    }
    nodes.inFlight[static_cast<std::size_t>(slot)] = 0;

    engine::Sprite* hit = nodes.hitSprites[static_cast<std::size_t>(index)];
    // The same hit sprite may still be growing or fading from an earlier ball; unless it is
    // stopped, the old steps run along with the new ones.
    if (row.hitSpriteStoppedFirst) hit->stopAllActions();
    hit->setPosition(p);
    // The previous fade-out left the sprite transparent, so it must be made opaque again before it
    // grows.
    hit->setOpacity(255);

    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::EaseBounceOut::create(engine::ScaleTo::create(values.hitGrowSeconds, 1.0f)));
    if (row.hitPauseSeconds > 0) steps.push_back(engine::DelayTime::create(row.hitPauseSeconds));
    steps.push_back(engine::FadeOut::create(values.hitFadeSeconds));
    // Shrinking the faded sprite to 0 lets the next hit grow it from nothing again.
    steps.push_back(engine::ScaleTo::create(kHitShrinkSeconds, 0.0f));
    hit->runAction(engine::Sequence::create(steps));

    // With no frames in the table, the hit sprite keeps its still image.
    if (row.hitFrameCount == 0) return;
    nodes.hitAnimation.reset(engine::Animation::create(row.hitFrameSeconds));
    for (std::size_t i = 0; i < row.hitFrameCount; ++i)
        nodes.hitAnimation->addFrameWithFileName(row.hitFrames[i]);
    nodes.hitAnimate.reset(engine::Animate::create(nodes.hitAnimation.get()));
    hit->runAction(nodes.hitAnimate.get());
}

void SportsPlayArea::Bomb_Blast_Left(int slot, Point p) {
    bombBlast(Side::Left, slot, p);
}

void SportsPlayArea::Bomb_Blast_Right(int slot, Point p) {
    bombBlast(Side::Right, slot, p);
}

void SportsPlayArea::bombBlast(Side s, int slot, Point p) {
    SportsSide& nodes = side(s);
    // The range check guards only the flag; the blast plays at the touch point for any slot
    // number.
    if (slot >= 0 && slot < SportsPool::kSlotCount) nodes.inFlight[static_cast<std::size_t>(slot)] = 0;
    // Each blast ends in Hide, so the shared sprite has to be shown again first.
    nodes.blast->setVisible(true);
    nodes.blast->setPosition(p);

    // A new Animate is made for each blast because the previous one may still be running on the
    // sprite. Frame files are numbered from 1 up to and including kBlastFrameCount.
    nodes.blastAnimation.reset(engine::Animation::create(SportsPool::kBlastFrameSeconds));
    for (int frame = 1; frame <= SportsPool::kBlastFrameCount; ++frame)
        nodes.blastAnimation->addFrameWithFileName(formatNumber(SportsLayout::kBlastFrameFormat, frame));
    nodes.blastAnimate.reset(engine::Animate::create(nodes.blastAnimation.get()));
    // Earlier actions on the blast are not stopped: a blast cut short by the
    // next one on the same side plays on beside it.
    nodes.blast->runAction(engine::Sequence::create({
        nodes.blastAnimate.get(),
        engine::Hide::create(),
    }));
}
