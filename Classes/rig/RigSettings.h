#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <cstddef>
#include <string>

// The girl of the five games that show her: which game builds her, her
// seventeen part sprites with their containers, z orders and anchors, and each
// game's asset prefix, rest points and extras. All positions are design
// points of the screen (the rig's containers sit at (0, 0) and are never
// scaled).

enum class RigGame { DressUp, EatingFood, Germs, Sewing, EatingCompition };
inline constexpr std::size_t kRigGameCount = 5;

// The part sprites, in the order the build creates them.
enum class RigPart {
    HairBack,
    Body,
    EarL,
    EarR,
    Face,
    EyebrowL,
    EyebrowR,
    EyeWhiteL,
    EyeballL,
    EyeCloseL,
    EyeWhiteR,
    EyeballR,
    EyeCloseR,
    Nose,
    Glow,
    Lips,
    HairFront,
};
inline constexpr std::size_t kRigPartCount = 17;
constexpr std::size_t partIndex(RigPart part) {
    return static_cast<std::size_t>(part);
}

// The three stacked containers, drawn back to front in this order.
enum class RigContainer { Back, Body, Face };

// The girl always loads character 1, whatever the world.
inline constexpr int kRigCharacter = 1;

// One row of the parts table.
struct RigPartRow {
    RigPart part;
    // File word: "<prefix>_Char1_<word>.png", or "<prefix>_Char1_<word>_<n>.png"
    // for the numbered parts.
    const char* word;
    RigContainer container;
    int zOrder;
    engine::Point anchor;
    // The image the build shows on a numbered part (brows 5, eyelids 1,
    // lips 14); 0 for a part whose file has no number.
    int firstImage;
    // File word of the dress-up game's shadow twin; null when the part has none.
    const char* shadowWord;
};
const std::array<RigPartRow, kRigPartCount>& rigPartRows();
const RigPartRow& rigPartRow(RigPart part);

// What one game builds and how her face behaves there.
struct RigSettings {
    RigGame game;
    const char* name; // the game word of the log lines ("Germs")
    // Asset prefix: "Germs" gives "Germs_Char1_Hair_Back.png".
    const char* prefix;
    // z of the three containers on their parent.
    int containerZ;
    // Sewing: the containers sit in `characterRoot`, above the floor shadow.
    bool hasCharacterRoot;
    // DressUp: six shadow twins, each right under its part.
    bool hasShadowTwins;
    // DressUp scales the two eyeballs by the one mean factor.
    bool uniformEyeballScale;
    bool hasDress;
    engine::Point dressPoint;
    bool hasFloorShadow;
    engine::Point floorShadowPoint;
    // EatingCompition: the girl's hand, on the game layer.
    bool hasHand;
    engine::Point handPoint;
    // Sewing and EatingCompition: the double blink every 3.66 s.
    bool idleBlink;
    // False in EatingCompition, whose girl has no expressions.
    bool hasExpressions;
    // Whether an expression first clears `eyeFollowEnabled` (all but Germs).
    bool expressionsHoldEyeFollow;
    std::array<engine::Point, kRigPartCount> restPoints;

    engine::Point rest(RigPart part) const { return restPoints[partIndex(part)]; }
};
const RigSettings& rigSettings(RigGame game);

// z of the pieces the rig adds besides the parts.
inline constexpr int kRigDressZ = 10;
inline constexpr int kRigHandZ = 8;
inline constexpr int kRigFloorShadowZ = 0;
// Where the build creates a sprite before it places it (y 100000 on purpose).
inline constexpr engine::Point kRigBuildPoint{10000.0f, 100000.0f};

// "<prefix>_Char1_<word>.png" (image 0) or "<prefix>_Char1_<word>_<image>.png".
std::string rigImageFile(const char* prefix, const char* word, int image = 0);
