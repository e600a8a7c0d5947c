#pragma once

#include "engine/base/Geometry.h"
#include "frame/FrameTables.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The four kinds of garment, always made in this order. The kind is the
// thousands of a garment's tag (kind × 1000 + its number within the kind).
enum class GarmentKind { Pent = 1, Shirts = 2, Shocks = 3, Shorts = 4 };

struct GarmentKindRow {
    GarmentKind kind;
    // As the art files spell it ("Washing_Shocks2_Dirty.png").
    const char* word;
    int count;
};
inline constexpr std::array<GarmentKindRow, 4> kGarmentKinds = {{
    {GarmentKind::Pent, "Pent", 4},
    {GarmentKind::Shirts, "Shirts", 4},
    {GarmentKind::Shocks, "Shocks", 3},
    {GarmentKind::Shorts, "Shorts", 3},
}};

// What a sprite's tag says about its garment.
struct GarmentOfTag {
    GarmentKind kind;
    const char* word;
    int number; // 1 to the kind's count
};
// The kind and number of a garment tag (1001-1004, 2001-2004, 3001-3003,
// 4001-4003); nothing for any other tag.
std::optional<GarmentOfTag> garmentOfTag(int tag);
// prefix + kind word + number + suffix: garmentPicture("Washing_", g,
// "_Clean.png") is "Washing_Shirts3_Clean.png".
std::string garmentPicture(std::string_view prefix, const GarmentOfTag& garment, std::string_view suffix);

// What differs between the two games that work through a pile.
struct GarmentPileSettings {
    // Garments in play in worlds 1 to 4.
    std::array<int, 4> countByWorld;
    // The garment's picture in the pile: prefix + kind word + n + suffix.
    const char* picturePrefix;
    const char* pictureSuffix;
    // A picture made as a child at the garment's centre (ironing's wrinkles);
    // null for none.
    const char* overlaySuffix;
    // Garments in play go to placePoint + (spread.x · r1, spread.y · r2), two
    // unit draws each when the spread is not zero, at placeScale.
    engine::Point placePoint;
    engine::Point placeSpread;
    float placeScale;
};

inline constexpr GarmentPileSettings kWashingPileSettings{
    {5, 9, 12, 14}, "Washing_", "_Dirty.png", nullptr, {500, 75}, {150, 75}, 1.0f,
};
// The ironing pile lies in its basket, where the frame's hand starts (the
// class's frame row holds the point).
inline const GarmentPileSettings kIronPileSettings{
    {5, 8, 10, 12}, "Iron_", "_1_Folding.png", "_0_Folding.png", frameValues(GameKind::Iron).hint.point, {0, 0}, 0.65f,
};

// The pile of the washing and the ironing game: all 14 garments, a random
// stacking order, the world's number of them in play (the others out of the
// round), and the pick-up rule that always takes the top-most garment left.
//
// A game layer derives from it next to PlayArea, so the members are the
// game's own; the game keeps its per-garment step flags, its held flag and
// the basket, and hands them to PickFromPile. Every member is 0 until
// startPile. Garments are children of the game layer (plain pointers).
class GarmentPile {
public:
    static constexpr int kGarmentCount = 14;
    // heldIndex and the ironing board's index when no garment is meant.
    static constexpr int kNoGarment = 100;
    static bool isGarmentIndex(int index) { return index >= 0 && index < kGarmentCount; }

    // kindTagNext to 1001, 2001, 3001, 4001, heldIndex to "none", and the
    // settings the later steps read. First in the game's scene build.
    void startPile(const GarmentPileSettings& settings);
    // A random permutation of 1 to 14 into garmentZOrder, by drawing again
    // while the value is taken; then the platform log line.
    void RND_NO_GENERATOR();
    // The 14 sprites (and overlays, into `overlays` when given), added to
    // `layer` with their tags, in kind order.
    void makeGarments(engine::Node* layer, std::array<engine::Sprite*, kGarmentCount>* overlays = nullptr);
    // The world's count of garments into play, by drawing again while the
    // garment is taken; then the platform log line. `world` is the clamped
    // world of the round (1-4); another value plays world 1, so the count is
    // always reachable.
    void RND_CLOTH_GENERATOR(int world);
    // Puts every garment at its z-order: those in play on the pile, the others
    // parked at scale 0. `placed` is told each garment after it is placed, so
    // the game marks the ones out of play as done or keeps a home point.
    void placeGarments(engine::Node* layer, const std::function<void(int index, bool inPlay)>& placed);
    // The pick-up rule: when `point` lies in the basket's box, no garment is
    // held, and `extraCondition` holds, the garment with the highest z-order
    // that is still in the pile is taken, wherever in the basket the point
    // is: heldIndex and `heldFlag` are set. Garments out of play count as
    // done, so they are never in the pile. True when a garment was taken.
    bool PickFromPile(engine::Point point, const engine::Node* basket, bool& heldFlag,
                      const std::function<bool(int index)>& stillInPile, bool extraCondition);

    std::array<engine::Sprite*, kGarmentCount> garments{};
    std::array<int, 4> kindTagNext{};
    // A permutation of 1 to 14; 14 is the top of the pile.
    std::array<int, kGarmentCount> garmentZOrder{};
    std::array<bool, kGarmentCount> zOrderTaken{};
    int zOrderCount = 0;
    std::array<bool, kGarmentCount> garmentInPlay{};
    int inPlayCount = 0;
    // The garment taken from the pile while the game's held flag is set;
    // kNoGarment otherwise.
    int heldIndex = 0;

private:
    const GarmentPileSettings* m_pileSettings = nullptr;
};
