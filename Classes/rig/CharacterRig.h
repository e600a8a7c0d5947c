#pragma once

#include "engine/base/Geometry.h"
#include "rig/ExpressionTables.h"
#include "rig/RigHost.h"
#include "rig/RigSettings.h"

#include <array>
#include <vector>

namespace engine {
class Action;
class Node;
class Sprite;
} // namespace engine

// The rest point of every part, and of the back and face containers, as the
// build left them. The expressions and the eye follow offset parts from
// these points and return them to them.
struct RestPositions {
    std::array<engine::Point, kRigPartCount> parts{};
    engine::Point backLayer;
    engine::Point faceLayer;

    engine::Point operator[](RigPart part) const { return parts[partIndex(part)]; }
};

// The girl of the five games that show her: seventeen part sprites in three
// stacked containers (back, body, face), a dress and each game's extras, her
// rest pose and ten expressions, the random pick that shows one with its
// voice line, and the eye follow that the game's touch handlers drive.
//
// A game layer class derives from it next to PlayArea, so the members below
// are the game's own; the game's operations (CharacterCreate,
// RandomExpression, NormalExpression, ...) forward to the functions here, in
// one place for the four games whose girl has expressions (GirlPlayArea).
// The rig schedules NormalExpression, CheckNormalExpression and
// RandomExpression on the game layer by the game's own member functions
// (RigHost), so a schedule made or stopped by the game and by the rig is the
// same schedule, and the scheduler's once rule applies to them as the game's.
//
// Sprites are children of the containers and live as long as the scene; the
// members are plain pointers. Every member is 0 until buildCharacter.
// Everything runs on the engine's thread.
class CharacterRig {
public:
    // Period of RandomExpression, from the build and again from each touch end.
    static constexpr float kRandomExpressionSeconds = 3.0f;

    // --- Build -------------------------------------------------------------
    // CharacterCreate: the containers (Sewing: inside characterRoot, above the
    // floor shadow), every part sprite at the far build point (the dress-up
    // game's shadow twins each right before its part), the eating race's
    // hand, then positionCharacter(). Built once; a second call is logged and
    // ignored, as is a host without a layer.
    void buildCharacter(RigGame game, const RigHost& host);
    // CharacterPosition: every part, twin and extra at its rest point, the
    // dress (not DressUp), restPositions, and the idle blink (Sewing and
    // EatingCompition). A second call only puts the parts back at their rest
    // points: the dress, the saved rests and the blink are made once.
    void positionCharacter();
    bool isCharacterBuilt() const { return m_settings != nullptr; }
    // The settings of the game that built her; null before the build.
    const RigSettings* builtSettings() const { return m_settings; }

    // --- Expressions -----------------------------------------------------------
    // One expression with the common frame: eyeFollowEnabled to 0 (not in
    // Germs), the table's rows (a gaze expression draws its variant by
    // random(3) + 1 after its common rows), then NormalExpression and
    // CheckNormalExpression stopped and scheduled once after the table's delays.
    void playExpression(RigExpression expression);
    // RandomExpression: draws n = random(11) + 1, plays its voice line and its
    // expression, then (n ≠ 2) stops NormalExpression and CheckNormalExpression
    // and schedules only NormalExpression, once after 0.6 s (0.8 s after Sad).
    void playRandomExpression();
    // CheckNormalExpression: eyeFollowEnabled to 1.
    void enableEyeFollow() { eyeFollowEnabled = 1; }
    // The feeding game's eating pose: eyeFollowEnabled to 0, the rest pose's
    // rows but for the lips, which turn unmirrored, scale 1, at rest and run
    // `lipsSequence` (the chewing, ending in the game's own calls); then
    // NormalExpression and CheckNormalExpression are stopped and nothing is
    // re-armed, so the game's sequence decides when she rests again.
    void playEatingPose(engine::Action* lipsSequence);

    // RandomExpression every 3.0 s anew (a pending one is stopped first, so the
    // next draw comes a whole period from now).
    void restartRandomExpression();
    void stopRandomExpression();

    // --- Eye follow (the game's touch handlers; not the eating race) -------------
    // Touch began: eyeFollowEnabled 1, RandomExpression stopped, the follow pose.
    void eyeFollowBegan(engine::Point touchPoint);
    // Touch moved: the follow pose while eyeFollowEnabled is 1.
    void eyeFollowMoved(engine::Point touchPoint);
    // Touch ended, restore half: the rest pose while eyeFollowEnabled is 1.
    void eyeFollowRestore();
    // Touch ended, re-arm half: RandomExpression scheduled every 3.0 s anew,
    // unless the round's result is showing (then it stays stopped); then
    // eyeFollowEnabled 0.
    void eyeFollowRearm();
    // The eating race's steps, which it runs while no fruit lies on its plate.
    void eyeFollowPose(engine::Point touchPoint);
    void eyeRestPose();

    // --- Parts -------------------------------------------------------------------
    engine::Sprite* partSprite(RigPart part) const;
    // The dress-up game's shadow twin of `part`; null elsewhere and for parts
    // without one.
    engine::Sprite* shadowSprite(RigPart part) const;

    engine::Node* backLayer = nullptr;
    engine::Node* bodyLayer = nullptr;
    engine::Node* faceLayer = nullptr;
    // Sewing only: holds the floor shadow and the three containers.
    engine::Node* characterRoot = nullptr;

    engine::Sprite* hairBack = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* earL = nullptr;
    engine::Sprite* earR = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* eyebrowL = nullptr;
    engine::Sprite* eyebrowR = nullptr;
    engine::Sprite* eyeWhiteL = nullptr;
    engine::Sprite* eyeballL = nullptr;
    engine::Sprite* eyeCloseL = nullptr;
    engine::Sprite* eyeWhiteR = nullptr;
    engine::Sprite* eyeballR = nullptr;
    engine::Sprite* eyeCloseR = nullptr;
    engine::Sprite* nose = nullptr;
    engine::Sprite* glow = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* hairFront = nullptr;
    // The rig makes it in four games; in DressUp the wardrobe set-up does.
    engine::Sprite* dress = nullptr;

    // DressUp's shadow twins: each stands at its part's rest point and takes
    // its part's expression moves (Body_Shadow takes none).
    engine::Sprite* hairBackShadow = nullptr;
    engine::Sprite* bodyShadow = nullptr;
    engine::Sprite* earShadowL = nullptr;
    engine::Sprite* earShadowR = nullptr;
    engine::Sprite* faceShadow = nullptr;
    engine::Sprite* hairFrontShadow = nullptr;
    // DressUp's cap: made by the wardrobe set-up, which also keeps its point
    // in capRest; the expressions move it with the hair while it is set.
    engine::Sprite* cap = nullptr;
    engine::Point capRest;
    // Sewing's floor shadow and the eating race's hand.
    engine::Sprite* floorShadow = nullptr;
    engine::Sprite* hand = nullptr;

    RestPositions restPositions;
    // 1 while the eye follow may move the eyes and containers; 0 or 1.
    int eyeFollowEnabled = 0;

private:
    engine::Sprite* buildPart(const char* word, int image, engine::Node* container, int zOrder, engine::Point anchor,
                              bool uniformScale);
    void startIdleBlink(engine::Sprite* eyelid, const char* word);
    void applyRows(const std::vector<PoseRow>& rows);
    void applyRow(const PoseRow& row);
    // `imageWord` names the part's numbered images (null for a twin or the cap).
    void applyStep(engine::Sprite* sprite, engine::Point rest, const char* imageWord, const PoseStep& step);
    void rearmRestPose(float normalAfterSeconds, float checkAfterSeconds);
    void scheduleOn(const RigSelector& selector, float seconds, bool repeat);
    void unscheduleOn(const RigSelector& selector);
    // Logs and returns false when `what` needs a built girl with expressions.
    bool canExpress(const char* what) const;

    const RigSettings* m_settings = nullptr;
    RigHost m_host;
    // positionCharacter has made the dress, saved the rests and started the blink.
    bool m_positioned = false;
};
