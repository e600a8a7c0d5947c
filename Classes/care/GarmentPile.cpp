/*
 * Prepares a shuffled pile of garment sprites, chooses which of them are in play, and decides
 * which one a touch on the basket picks up. One index from 0 to 13 links the sprite, z-order and
 * in-play arrays. startPile comes first because the later building steps read its settings and
 * tags; placeGarments then needs the sprites and both random draws finished. PickFromPile works
 * from the z-order and the game's own record of what is left.
 */
#include "care/GarmentPile.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/FrameTables.h"

namespace {

constexpr const char* kLogTag = "GarmentPile";
constexpr int kTagsPerKind = 1000;

} // namespace

// Tag 3002 falls in the range starting at 3001 with three garments, so it gives Shocks number 2.
// Tag 3004 is past that range and gives nothing.
std::optional<GarmentOfTag> garmentOfTag(int tag) {
    for (const GarmentKindRow& row : kGarmentKinds) {
        const int first = static_cast<int>(row.kind) * kTagsPerKind + 1;
        if (tag >= first && tag < first + row.count) return GarmentOfTag{row.kind, row.word, tag - first + 1};
    }
    return std::nullopt;
}

std::string garmentPicture(std::string_view prefix, const GarmentOfTag& garment, std::string_view suffix) {
    std::string name(prefix);
    name += garment.word;
    name += std::to_string(garment.number);
    name += suffix;
    return name;
}

void GarmentPile::startPile(const GarmentPileSettings& settings) {
    // Only the address is kept, so the settings must outlive the pile's use of them.
    m_pileSettings = &settings;
    for (std::size_t k = 0; k < kGarmentKinds.size(); ++k)
        kindTagNext[k] = static_cast<int>(kGarmentKinds[k].kind) * kTagsPerKind + 1;
    heldIndex = kNoGarment;
}

void GarmentPile::RND_NO_GENERATOR() {
    while (zOrderCount < kGarmentCount) {
        const auto n = static_cast<std::size_t>(engine::randomBelow(kGarmentCount));
        // Here n is a z value less one, while garmentZOrder is indexed by garment. A repeated
        // value is drawn again without advancing zOrderCount, so each z-order from 1 to 14 is
        // given out once.
        if (zOrderTaken[n]) continue;
        garmentZOrder[static_cast<std::size_t>(zOrderCount)] = static_cast<int>(n) + 1;
        zOrderTaken[n] = true;
        ++zOrderCount;
    }
    engine::platformLog(engine::LogPriority::Debug, kLogTag, "Random No Generate Complete");
}

void GarmentPile::makeGarments(engine::Node* layer, std::array<engine::Sprite*, kGarmentCount>* overlays) {
    if (!m_pileSettings || !layer) return;
    // Runs on across the kinds: Pent takes 0 to 3, Shirts 4 to 7, Shocks 8 to 10 and Shorts 11 to
    // 13. The counts must add up to kGarmentCount or the arrays no longer fit.
    std::size_t i = 0;
    for (std::size_t k = 0; k < kGarmentKinds.size(); ++k) {
        const GarmentKindRow& row = kGarmentKinds[k];
        for (int n = 1; n <= row.count; ++n, ++i) {
            const GarmentOfTag garment{row.kind, row.word, n};
            engine::Sprite* sprite = engine::Sprite::create(
                garmentPicture(m_pileSettings->picturePrefix, garment, m_pileSettings->pictureSuffix));
            layer->addChild(sprite);
            sprite->setTag(kindTagNext[k]);
            ++kindTagNext[k];
            garments[i] = sprite;
            if (m_pileSettings->overlaySuffix) {
                engine::Sprite* overlay = engine::Sprite::create(
                    garmentPicture(m_pileSettings->picturePrefix, garment, m_pileSettings->overlaySuffix));
                const engine::Size size = sprite->contentSize();
                // In the garment's own coordinates: for a 200 by 100 picture this is (100, 50). As
                // a child, the overlay then moves and scales with the garment.
                overlay->setPosition(size.width / 2, size.height / 2);
                sprite->addChild(overlay);
                if (overlays) (*overlays)[i] = overlay;
            }
        }
    }
}

void GarmentPile::RND_CLOTH_GENERATOR(int world) {
    if (!m_pileSettings) return;
    // Read through the frame's clamp, so the count is one of the table's and
    // the draw always reaches it.
    const int target = m_pileSettings->countByWorld[static_cast<std::size_t>(playedWorld(world) - 1)];
    // Only new garments raise the count, so washing in world 2 ends with 9 different ones. A
    // target above kGarmentCount would never be reached.
    while (inPlayCount < target) {
        const auto n = static_cast<std::size_t>(engine::randomBelow(kGarmentCount));
        if (garmentInPlay[n]) continue;
        garmentInPlay[n] = true;
        ++inPlayCount;
    }
    engine::platformLog(engine::LogPriority::Debug, kLogTag, "Random Cloth Generate Complete");
}

void GarmentPile::placeGarments(engine::Node* layer, const std::function<void(int index, bool inPlay)>& placed) {
    if (!m_pileSettings || !layer) return;
    const GarmentPileSettings& s = *m_pileSettings;
    // Washing spreads its garments over x from 500 to 650 and y from 75 to 150; ironing has no
    // spread and stacks them all on one point.
    const bool scattered = s.placeSpread.x != 0 || s.placeSpread.y != 0;
    for (int i = 0; i < kGarmentCount; ++i) {
        engine::Sprite* garment = garments[static_cast<std::size_t>(i)];
        if (!garment) continue;
        const bool inPlay = garmentInPlay[static_cast<std::size_t>(i)];
        if (!inPlay) {
            garment->setPosition(DesignSpace::parkingPoint);
            garment->setScale(0.0f);
        } else if (scattered) {
            // Two separate draws, x first.
            const auto rx = static_cast<float>(engine::random01());
            // A statement of its own fixes the order of the draws, which C++ leaves open between
            // the arguments of one call.
            const auto ry = static_cast<float>(engine::random01());
            garment->setPosition(s.placePoint.x + s.placeSpread.x * rx, s.placePoint.y + s.placeSpread.y * ry);
            garment->setScale(s.placeScale);
        } else {
            garment->setPosition(s.placePoint);
            garment->setScale(s.placeScale);
        }
        // Garments out of play get their z-order too, so the permutation stays whole for
        // PickFromPile.
        layer->reorderChild(garment, garmentZOrder[static_cast<std::size_t>(i)]);
        if (placed) placed(i, inPlay);
    }
}

bool GarmentPile::PickFromPile(engine::Point point, const engine::Node* basket, bool& heldFlag,
                               const std::function<bool(int index)>& stillInPile, bool extraCondition) {
    // The basket's box is the same for every garment, so the conditions that
    // don't depend on the garment are tested once.
    if (!basket || !basket->boundingBox().containsPoint(point) || heldFlag || !extraCondition) return false;
    // Searches from the top down. If z 14 belongs to a garment already done and z 13 to index 2,
    // index 2 is taken. Where the garment itself lies is not tested. stillInPile must hold a
    // callable, as it is called without a check.
    for (int z = kGarmentCount; z >= 1; --z) {
        for (int i = 0; i < kGarmentCount; ++i) {
            if (garmentZOrder[static_cast<std::size_t>(i)] != z || !stillInPile(i)) continue;
            heldIndex = i;
            // This is the game's own flag, and no further pick succeeds until the game clears it.
            heldFlag = true;
            return true;
        }
    }
    return false;
}
