/*
 * Assembles the girl from separate sprites in three containers and animates her by playing tables
 * of pose steps on those sprites. buildCharacter comes first: it stores the game's settings and
 * the host, builds the parts and places them through positionCharacter, which records the rest
 * positions that later poses are measured from. Expressions apply their rows and then arm timers
 * on the host's layer that bring back the normal pose. Following a touch with the eyes competes
 * with the expressions, and eyeFollowEnabled and the RandomExpression timer decide which of them
 * has control.
 */
#include "rig/CharacterRig.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "rig/EyeFollow.h"

namespace {

using SpriteMember = engine::Sprite* CharacterRig::*;

// The members of the parts, in RigPart order.
constexpr std::array<SpriteMember, kRigPartCount> kPartMembers = {
    &CharacterRig::hairBack,  &CharacterRig::body,      &CharacterRig::earL,      &CharacterRig::earR,
    &CharacterRig::face,      &CharacterRig::eyebrowL,  &CharacterRig::eyebrowR,  &CharacterRig::eyeWhiteL,
    &CharacterRig::eyeballL,  &CharacterRig::eyeCloseL, &CharacterRig::eyeWhiteR, &CharacterRig::eyeballR,
    &CharacterRig::eyeCloseR, &CharacterRig::nose,      &CharacterRig::glow,      &CharacterRig::lips,
    &CharacterRig::hairFront,
};

// The dress-up twin of each part (null: none).
constexpr std::array<SpriteMember, kRigPartCount> kShadowMembers = {
    &CharacterRig::hairBackShadow,
    &CharacterRig::bodyShadow,
    &CharacterRig::earShadowL,
    &CharacterRig::earShadowR,
    &CharacterRig::faceShadow,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &CharacterRig::hairFrontShadow,
};

// The shadow twins sit in their part's container at their part's z, except
// Face_Shadow, which goes under the Face's z 1.
constexpr int kFaceShadowZ = 0;

// The idle blink: a 3 s pause, then two blinks of 0.03 s per image.
constexpr float kIdleBlinkPauseSeconds = 3.0f;
constexpr float kIdleBlinkSecondsPerImage = 0.03f;
// The second pair of runs repeats the first, which is what makes the two blinks.
const std::vector<FrameRun> kIdleBlinkRuns = {{6, 10}, {10, 5}, {6, 10}, {10, 5}};

// Only the first count entries are valid. For a single part the second entry is value-initialised
// to the enumerator with value 0, which is a real part, so loops must stop at count.
struct PartList {
    std::array<RigPart, 2> parts;
    int count;
};

// Turns a pose row's target into the one or two parts it moves, so that a row for both ears, for
// example, is written once and applied to left and right alike.
PartList partsOf(PoseTarget target) {
    using T = PoseTarget;
    using P = RigPart;
    switch (target) {
    case T::Face:
        return {{P::Face}, 1};
    case T::Hair:
        return {{P::HairBack, P::HairFront}, 2};
    case T::Ears:
        return {{P::EarL, P::EarR}, 2};
    case T::Lips:
        return {{P::Lips}, 1};
    case T::Nose:
        return {{P::Nose}, 1};
    case T::EyeWhites:
        return {{P::EyeWhiteL, P::EyeWhiteR}, 2};
    case T::EyeCloses:
        return {{P::EyeCloseL, P::EyeCloseR}, 2};
    case T::EyeCloseL:
        return {{P::EyeCloseL}, 1};
    case T::EyeCloseR:
        return {{P::EyeCloseR}, 1};
    case T::Eyeballs:
        return {{P::EyeballL, P::EyeballR}, 2};
    case T::EyeballL:
        return {{P::EyeballL}, 1};
    case T::EyeballR:
        return {{P::EyeballR}, 1};
    case T::Eyebrows:
        return {{P::EyebrowL, P::EyebrowR}, 2};
    case T::EyebrowL:
        return {{P::EyebrowL}, 1};
    case T::EyebrowR:
        return {{P::EyebrowR}, 1};
    // The cap is not one of the rig's parts. applyRow handles it before asking for a list, and an
    // empty list is returned here.
    case T::Cap:
        break;
    }
    return {{}, 0};
}

// Adds one frame per image in the order the runs expand to, so the length is the number of images
// times secondsPerImage: 10 images at 0.03 s last 0.3 s.
engine::Animation* imageAnimation(const char* prefix, const char* word, float secondsPerImage,
                                  const std::vector<FrameRun>& runs) {
    engine::Animation* animation = engine::Animation::create(secondsPerImage);
    for (int image : expandFrameRuns(runs))
        animation->addFrameWithFileName(rigImageFile(prefix, word, image));
    return animation;
}

} // namespace

// --- Build ---------------------------------------------------------------------

void CharacterRig::buildCharacter(RigGame game, const RigHost& host) {
    if (!host.layer) {
        engine::log("CharacterRig: CharacterCreate without a game layer; the girl is not built");
        return;
    }
    // m_settings doubles as the mark that the girl has been built. The other methods test it for
    // the same purpose.
    if (m_settings) {
        engine::log("CharacterRig: CharacterCreate again in the %s scene; the girl is built once", m_settings->name);
        return;
    }
    // Has to be set before the first buildPart call, which reads the image prefix from it.
    m_settings = &rigSettings(game);
    m_host = host;
    const RigSettings& settings = *m_settings;

    engine::Node* parent = host.layer;
    // With a root node the floor shadow and the three containers hang under one parent, so moving
    // the root moves the whole girl. Without it the containers are added to the game layer
    // directly.
    if (settings.hasCharacterRoot) {
        characterRoot = engine::Node::create();
        host.layer->addChild(characterRoot, 0);
        floorShadow = buildPart("Shadow", 0, characterRoot, kRigFloorShadowZ, {0.5f, 0.5f}, false);
        parent = characterRoot;
    }

    backLayer = engine::Node::create();
    bodyLayer = engine::Node::create();
    faceLayer = engine::Node::create();
    parent->addChild(backLayer, settings.containerZ);
    parent->addChild(bodyLayer, settings.containerZ);
    parent->addChild(faceLayer, settings.containerZ);
    // Taken right after creation, before anything can move the containers. No rest is kept for
    // bodyLayer.
    restPositions.backLayer = backLayer->position();
    restPositions.faceLayer = faceLayer->position();

    // The order must match the values of a row's container field, which is used as the index into
    // this array.
    const std::array<engine::Node*, 3> containers = {backLayer, bodyLayer, faceLayer};
    for (const RigPartRow& row : rigPartRows()) {
        engine::Node* container = containers[static_cast<std::size_t>(row.container)];
        const std::size_t index = partIndex(row.part);
        // A twin gets its part's anchor and, in positionCharacter, its part's rest point, so the
        // two stay aligned. In games without twins these members are left unset, which is why
        // shadowSprite's result is checked before use.
        if (settings.hasShadowTwins && kShadowMembers[index]) {
            const int twinZ = row.part == RigPart::Face ? kFaceShadowZ : row.zOrder;
            this->*kShadowMembers[index] = buildPart(row.shadowWord, 0, container, twinZ, row.anchor, false);
        }
        // Only the eyeballs can get the average scale, which keeps their proportions when scaleX
        // and scaleY differ.
        const bool eyeball = row.part == RigPart::EyeballL || row.part == RigPart::EyeballR;
        this->*kPartMembers[index] = buildPart(row.word, row.firstImage, container, row.zOrder, row.anchor,
                                               eyeball && settings.uniformEyeballScale);
    }

    // The hand is a child of the game layer and not of the root or a container, so it does not
    // move along with the girl.
    if (settings.hasHand) hand = buildPart("Hand_Move1", 0, host.layer, kRigHandZ, {0.5f, 0.5f}, false);

    positionCharacter();
}

// Every sprite starts at the common build point and is only moved to its real place by
// positionCharacter. The rig's settings must already be set, because the file name comes from
// their prefix.
engine::Sprite* CharacterRig::buildPart(const char* word, int image, engine::Node* container, int zOrder,
                                        engine::Point anchor, bool uniformScale) {
    engine::Sprite* sprite = engine::Sprite::create(rigImageFile(m_settings->prefix, word, image));
    sprite->setPosition(kRigBuildPoint);
    if (uniformScale)
        sprite->setScale(DesignSpace::scaleAvg);
    else
        sprite->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
    container->addChild(sprite, zOrder);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

// Can be called again to put the parts, twins, floor shadow and hand back in place. What follows
// the m_positioned test runs only the first time, so a repeat adds no second dress or blink and
// leaves the stored rests as they are.
void CharacterRig::positionCharacter() {
    if (!m_settings) {
        engine::log("CharacterRig: CharacterPosition before CharacterCreate; nothing to place");
        return;
    }
    const RigSettings& settings = *m_settings;
    for (const RigPartRow& row : rigPartRows()) {
        const std::size_t index = partIndex(row.part);
        const engine::Point rest = settings.rest(row.part);
        (this->*kPartMembers[index])->setPosition(rest);
        if (engine::Sprite* twin = shadowSprite(row.part)) twin->setPosition(rest);
    }
    if (floorShadow) floorShadow->setPosition(settings.floorShadowPoint);
    if (hand) hand->setPosition(settings.handPoint);

    if (m_positioned) {
        engine::log("CharacterRig: CharacterPosition again in the %s scene; the dress, the rests and the blink are "
                    "made once",
                    settings.name);
        return;
    }
    m_positioned = true;

    if (settings.hasDress) {
        dress = engine::Sprite::create(rigImageFile(settings.prefix, "Dress"));
        dress->setPosition(settings.dressPoint);
        dress->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
        bodyLayer->addChild(dress, kRigDressZ);
    }

    // The rests are read back from the sprites, so this must come after the loop that places them.
    // Every later pose, the eating pose included, takes its zero point from here.
    for (const RigPartRow& row : rigPartRows())
        restPositions.parts[partIndex(row.part)] = (this->*kPartMembers[partIndex(row.part)])->position();

    // The blink runs as an endless action on each eyelid, so a StopAll step on an eyelid ends it,
    // and nothing in the expression code starts it again.
    if (settings.idleBlink) {
        startIdleBlink(eyeCloseL, rigPartRow(RigPart::EyeCloseL).word);
        startIdleBlink(eyeCloseR, rigPartRow(RigPart::EyeCloseR).word);
    }
}

// One cycle is the 3 s pause plus the blink images at 0.03 s each. Both eyelids are started in the
// same call with the same timing, so they close together.
void CharacterRig::startIdleBlink(engine::Sprite* eyelid, const char* word) {
    engine::Animation* blink = imageAnimation(m_settings->prefix, word, kIdleBlinkSecondsPerImage, kIdleBlinkRuns);
    eyelid->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(kIdleBlinkPauseSeconds), engine::Animate::create(blink)})));
}

engine::Sprite* CharacterRig::partSprite(RigPart part) const {
    const std::size_t index = partIndex(part);
    return index < kRigPartCount ? this->*kPartMembers[index] : nullptr;
}

// Null has three causes: a part value outside the table, a part that has no twin, or a game whose
// twins were not built.
engine::Sprite* CharacterRig::shadowSprite(RigPart part) const {
    const std::size_t index = partIndex(part);
    if (index >= kRigPartCount || !kShadowMembers[index]) return nullptr;
    return this->*kShadowMembers[index];
}

// --- Expressions -------------------------------------------------------------------

bool CharacterRig::canExpress(const char* what) const {
    // The settings are tested first because the second test and its log line read them. The text
    // passed in is used only for the log.
    if (!m_settings) {
        engine::log("CharacterRig: %s before CharacterCreate; nothing to show", what);
        return false;
    }
    if (!m_settings->hasExpressions) {
        engine::log("CharacterRig: %s asked of the %s girl, who has no expressions", what, m_settings->name);
        return false;
    }
    return true;
}

// Applies the rows common to the expression, then one variant if there are any, then arms the
// return to rest. The order matters: variant rows act on top of the common ones, and a StopAll
// step in them would also stop what the common rows started.
void CharacterRig::playExpression(RigExpression expression) {
    const ExpressionTable& table = expressionTable(expression);
    if (!canExpress(table.name)) return;
    // With the flag at 0, eyeFollowMoved and eyeFollowRestore do nothing until the next touch
    // begins, so a finger still on the screen cannot overwrite the expression.
    if (m_settings->expressionsHoldEyeFollow) eyeFollowEnabled = 0;
    applyRows(table.rows);
    // The number is counted from 1 and brought back to an index below: a draw of 2 becomes variant
    // 3 and reads variants[2]. The empty check keeps the draw from being asked for a range of 0.
    if (!table.variants.empty()) {
        const auto variant = engine::randomBelow(static_cast<uint32_t>(table.variants.size())) + 1;
        applyRows(table.variants[variant - 1]);
    }
    rearmRestPose(table.normalAfterSeconds, table.checkAfterSeconds);
}

void CharacterRig::playRandomExpression() {
    if (!canExpress("RandomExpression")) return;
    const auto draw = engine::randomBelow(static_cast<uint32_t>(kRandomPickCount)) + 1;
    const RandomPick& pick = randomPicks()[draw - 1];
    engine::audioEngine().playEffect(pick.voiceLine, false);
    playExpression(pick.expression);
    // playExpression has just armed both timers with the expression's own times. A pick with a
    // time of its own drops both and arms only the normal pose, so this has to come after that
    // call. A time of 0 keeps the table's times.
    if (pick.restPoseAfterSeconds > 0.0f) {
        unscheduleOn(m_host.normalExpression);
        unscheduleOn(m_host.checkNormalExpression);
        scheduleOn(m_host.normalExpression, pick.restPoseAfterSeconds, false);
    }
}

// Uses the Normal expression for everything but the lips, which are reset to their rest and then
// given the caller's sequence. Null leaves them still. No timer is left to bring back the normal
// pose, so this pose lasts until another one replaces it.
void CharacterRig::playEatingPose(engine::Action* lipsSequence) {
    if (!canExpress("the eating pose")) return;
    eyeFollowEnabled = 0;
    for (const PoseRow& row : expressionTable(RigExpression::Normal).rows) {
        if (row.target != PoseTarget::Lips) {
            applyRow(row);
            continue;
        }
        lips->setFlipX(false);
        lips->setScale(1.0f);
        lips->setPosition(restPositions[RigPart::Lips]);
        if (lipsSequence) lips->runAction(lipsSequence);
    }
    unscheduleOn(m_host.normalExpression);
    unscheduleOn(m_host.checkNormalExpression);
}

// The old timers are removed first, so an expression that follows another quickly gets its full
// time and is not cut short by the earlier one's timer.
void CharacterRig::rearmRestPose(float normalAfterSeconds, float checkAfterSeconds) {
    unscheduleOn(m_host.normalExpression);
    unscheduleOn(m_host.checkNormalExpression);
    scheduleOn(m_host.normalExpression, normalAfterSeconds, false);
    scheduleOn(m_host.checkNormalExpression, checkAfterSeconds, false);
}

// Removing and adding the repeating timer starts its interval from zero, so the next random
// expression comes a full kRandomExpressionSeconds after this call.
void CharacterRig::restartRandomExpression() {
    unscheduleOn(m_host.randomExpression);
    scheduleOn(m_host.randomExpression, kRandomExpressionSeconds, true);
}

void CharacterRig::stopRandomExpression() {
    unscheduleOn(m_host.randomExpression);
}

// A selector the host left empty is skipped, so a game can leave out a callback and the rest of
// the rig still works. Timers are told apart by key alone, which is what unscheduleOn uses to find
// them.
void CharacterRig::scheduleOn(const RigSelector& selector, float seconds, bool repeat) {
    if (!m_host.layer || selector.empty()) return;
    m_host.layer->scheduleKey(selector.key, selector.call, seconds, repeat);
}

void CharacterRig::unscheduleOn(const RigSelector& selector) {
    if (!m_host.layer || selector.empty()) return;
    m_host.layer->unscheduleKey(selector.key);
}

void CharacterRig::applyRows(const std::vector<PoseRow>& rows) {
    for (const PoseRow& row : rows)
        applyRow(row);
}

void CharacterRig::applyRow(const PoseRow& row) {
    // The cap has its own rest point and no image word, so Texture and Frames steps have no effect
    // on it. With no cap the row is ignored.
    if (row.target == PoseTarget::Cap) {
        if (cap)
            for (const PoseStep& step : row.steps)
                applyStep(cap, capRest, nullptr, step);
        return;
    }
    const PartList list = partsOf(row.target);
    for (int i = 0; i < list.count; ++i) {
        const RigPart part = list.parts[static_cast<std::size_t>(i)];
        engine::Sprite* sprite = partSprite(part);
        engine::Sprite* twin = shadowSprite(part);
        const engine::Point rest = restPositions[part];
        // The steps run in table order, so a StopAll must stand before the actions it is meant to
        // make room for; placed later it would stop those as well.
        for (const PoseStep& step : row.steps) {
            applyStep(sprite, rest, rigPartRow(part).word, step);
            // A twin takes its part's action right after it, toward the part's point.
            if (twin) applyStep(twin, rest, nullptr, step);
        }
    }
}

// Positions are counted from the rest point and not from where the sprite is now, so replaying a
// pose never makes it drift: a rest of (100, 200) with an offset of (0, -5) always gives (100,
// 195). Place, SetScale, FlipX, Texture and StopAll act at once. The other kinds start an action
// and return, so several of them in one row run side by side and not one after another.
void CharacterRig::applyStep(engine::Sprite* sprite, engine::Point rest, const char* imageWord, const PoseStep& step) {
    if (!sprite) return;
    const engine::Point target = rest + step.offset;
    switch (step.kind) {
    case PoseStepKind::Place:
        sprite->setPosition(target);
        break;
    case PoseStepKind::SetScale:
        sprite->setScale(step.scaleX, step.scaleY);
        break;
    case PoseStepKind::FlipX:
        sprite->setFlipX(step.on);
        break;
    // Twins and the cap come with a null word and keep the image they have; the Frames step below
    // follows the same rule.
    case PoseStepKind::Texture:
        if (imageWord)
            sprite->setTexture(
                engine::TextureCache::shared().addImage(rigImageFile(m_settings->prefix, imageWord, step.image)));
        break;
    case PoseStepKind::StopAll:
        sprite->stopAllActions();
        break;
    case PoseStepKind::Move:
        sprite->runAction(engine::MoveTo::create(step.seconds, target));
        break;
    case PoseStepKind::EasedMove:
        sprite->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(step.seconds, target)));
        break;
    case PoseStepKind::Scale:
        sprite->runAction(engine::ScaleTo::create(step.seconds, step.scaleX, step.scaleY));
        break;
    case PoseStepKind::EasedScale:
        sprite->runAction(
            engine::EaseBackInOut::create(engine::ScaleTo::create(step.seconds, step.scaleX, step.scaleY)));
        break;
    case PoseStepKind::Jump:
        sprite->runAction(engine::JumpTo::create(step.seconds, target, step.height, step.jumps));
        break;
    case PoseStepKind::Frames:
        if (imageWord)
            sprite->runAction(
                engine::Animate::create(imageAnimation(m_settings->prefix, imageWord, step.seconds, step.frames)));
        break;
    // Here step.seconds is the time of each leg and not of the whole path: four points at 0.5 s
    // take 2 s. The points count from the rest position, and step.offset is not used.
    case PoseStepKind::MovePath: {
        std::vector<engine::FiniteTimeAction*> moves;
        for (engine::Point point : step.path)
            moves.push_back(engine::MoveTo::create(step.seconds, rest + point));
        sprite->runAction(engine::Sequence::create(moves));
        break;
    }
    }
}

// --- Eye follow ------------------------------------------------------------------

void CharacterRig::eyeFollowBegan(engine::Point touchPoint) {
    // A new touch takes control: the flag lets later moves through, and the random expressions
    // stop so that none starts while the eyes follow. eyeFollowRearm gives control back.
    if (!m_settings) return;
    eyeFollowEnabled = 1;
    stopRandomExpression();
    EyeFollow::followPose(*this, touchPoint);
}

void CharacterRig::eyeFollowMoved(engine::Point touchPoint) {
    if (m_settings && eyeFollowEnabled == 1) EyeFollow::followPose(*this, touchPoint);
}

// Works only while the flag is 1, so at the end of a touch it has to come before eyeFollowRearm,
// which clears the flag. If an expression has taken over in the meantime, its pose is left alone.
void CharacterRig::eyeFollowRestore() {
    if (m_settings && eyeFollowEnabled == 1) EyeFollow::restPose(*this);
}

void CharacterRig::eyeFollowRearm() {
    if (!m_settings) return;
    stopRandomExpression();
    // Once the result shows no new expression may start: a touch that ends
    // under the result pop-up leaves RandomExpression stopped.
    const bool resultShowing = m_host.resultShowing && m_host.resultShowing();
    if (!resultShowing) restartRandomExpression();
    // Cleared even when the result is showing, so moves without a new touch start are ignored from
    // here on.
    eyeFollowEnabled = 0;
}

// Poses the eyes whatever the flag says, and changes neither the flag nor the timers, so it can be
// used without a touch having begun.
void CharacterRig::eyeFollowPose(engine::Point touchPoint) {
    if (m_settings) EyeFollow::followPose(*this, touchPoint);
}

// The counterpart of eyeFollowPose: unlike eyeFollowRestore it does not ask whether the eyes are
// following a touch.
void CharacterRig::eyeRestPose() {
    if (m_settings) EyeFollow::restPose(*this);
}
