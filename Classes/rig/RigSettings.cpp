/*
 * Holds the girl's fixed data and looks it up: one table of parts shared by the games, one list of
 * rest points per game, and one settings row per game that carries its list. The tables are tied
 * together by position alone: a part's enum value picks its row and its rest point, and a game's
 * enum value picks its settings. A sprite's file name is then put together from the game's prefix,
 * the part's word and an optional image number. Nothing here changes after start-up, so callers
 * get references to shared constants.
 */
#include "rig/RigSettings.h"

#include "engine/base/Log.h"

#include <cstdio>

namespace {

constexpr engine::Point kCentre{0.5f, 0.5f};
// Both ear rows use this same point, not mirrored for the right one, so within these tables the
// two sides differ by rest point and not by anchor.
constexpr engine::Point kEarAnchor{0.8f, 0.3f};
// The face is placed by the middle of its bottom edge, so its rest point lies below the lips in
// each list (592 against 646 in DressUp). Changing this anchor means changing the face's rest
// point in all five lists.
constexpr engine::Point kFaceAnchor{0.5f, 0.0f};

using enum RigPart;

// Rows must stay in RigPart order, because the lookup indexes by enum value and never compares the
// `part` field: Nose has value 13 and must be the fourteenth row. A row left out would still
// compile, shifting the later parts and leaving a zeroed last row with a null word. The face
// sprite sits in the Body container, at z 1 over the body's 0, so moving the Face container does
// not move it. An eyeball and its eyelid share z 2, so z alone does not decide which of them is in
// front.
constexpr std::array<RigPartRow, kRigPartCount> kPartRows = {{
    {HairBack, "Hair_Back", RigContainer::Back, 0, kCentre, 0, "Hair_Back_Shadow"},
    {Body, "Body", RigContainer::Body, 0, kCentre, 0, "Body_Shadow"},
    {EarL, "Ear_L", RigContainer::Back, 0, kEarAnchor, 0, "Ear_Shadow_L"},
    {EarR, "Ear_R", RigContainer::Back, 0, kEarAnchor, 0, "Ear_Shadow_R"},
    {Face, "Face", RigContainer::Body, 1, kFaceAnchor, 0, "Face_Shadow"},
    {EyebrowL, "Eyebrow_L", RigContainer::Face, 10, kCentre, 5, nullptr},
    {EyebrowR, "Eyebrow_R", RigContainer::Face, 10, kCentre, 5, nullptr},
    {EyeWhiteL, "Eye_White_L", RigContainer::Face, 1, kCentre, 0, nullptr},
    {EyeballL, "Eyeball_L", RigContainer::Face, 2, kCentre, 0, nullptr},
    {EyeCloseL, "EyeClose_L", RigContainer::Face, 2, kCentre, 1, nullptr},
    {EyeWhiteR, "Eye_White_R", RigContainer::Face, 1, kCentre, 0, nullptr},
    {EyeballR, "Eyeball_R", RigContainer::Face, 2, kCentre, 0, nullptr},
    {EyeCloseR, "EyeClose_R", RigContainer::Face, 2, kCentre, 1, nullptr},
    {Nose, "Nose", RigContainer::Face, 10, kCentre, 0, nullptr},
    {Glow, "Glow", RigContainer::Face, 10, kCentre, 0, nullptr},
    {Lips, "Lips", RigContainer::Face, 1, kCentre, 14, nullptr},
    {HairFront, "Hair_Front", RigContainer::Face, 10, kCentre, 0, "Hair_Front_Shadow"},
}};

// Rest points in parts-table order: Hair_Back, Body, Ear_L, Ear_R, Face,
// Eyebrow_L, Eyebrow_R, Eye_White_L, Eyeball_L, EyeClose_L, Eye_White_R,
// Eyeball_R, EyeClose_R, Nose, Glow, Lips, Hair_Front. Eyeball and eyelid of
// one side share a point.
using Points = std::array<engine::Point, kRigPartCount>;

// Here the eyeballs do not rest on the centres of the eye whites: the left one is 3 points further
// left and the right one 3 further right, both 2 higher.
constexpr Points kDressUpRest = {{{244, 600},
                                  {245, 387},
                                  {132, 687},
                                  {380, 687},
                                  {243, 592},
                                  {185, 762},
                                  {295, 762},
                                  {186, 727},
                                  {183, 729},
                                  {183, 729},
                                  {297, 727},
                                  {300, 729},
                                  {300, 729},
                                  {243, 700},
                                  {243, 665},
                                  {243, 646},
                                  {244, 775}}};
// Read by index like the others: Nose, value 13, gives (434, 460). This list also serves a game
// value outside the enum, through the fallback in rigSettings.
constexpr Points kEatingFoodRest = {{{423, 377},
                                     {434, 155},
                                     {327, 455},
                                     {560, 455},
                                     {430, 370},
                                     {370, 527},
                                     {485, 527},
                                     {378, 498},
                                     {378, 498},
                                     {378, 498},
                                     {480, 498},
                                     {480, 498},
                                     {480, 498},
                                     {434, 460},
                                     {420, 443},
                                     {434, 418},
                                     {427, 566}}};
// The right eye white rests 2 points below its eyeball (687 against 689) while the left pair share
// a point, so one cannot stand in for the other.
constexpr Points kGermsRest = {{{373, 535},
                                {384, 280},
                                {250, 640},
                                {545, 640},
                                {380, 525},
                                {303, 722},
                                {452, 722},
                                {309, 689},
                                {309, 689},
                                {309, 689},
                                {447, 687},
                                {447, 689},
                                {447, 689},
                                {384, 635},
                                {374, 614},
                                {384, 584},
                                {377, 750}}};
// Each point is the EatingFood one moved by (-50, +100), except the body, which moves by (-50,
// +125). The two heads therefore have the same layout, and a change to one list alone makes them
// differ.
constexpr Points kSewingRest = {{{373, 477},
                                 {384, 280},
                                 {277, 555},
                                 {510, 555},
                                 {380, 470},
                                 {320, 627},
                                 {435, 627},
                                 {328, 598},
                                 {328, 598},
                                 {328, 598},
                                 {430, 598},
                                 {430, 598},
                                 {430, 598},
                                 {384, 560},
                                 {370, 543},
                                 {384, 518},
                                 {377, 666}}};
// A wider face than in the other lists: the eyeballs are 155 points apart, against 102 in
// EatingFood and 138 in Germs. Distances between parts cannot be carried over from another game.
constexpr Points kEatingCompitionRest = {{{380, 360},
                                          {384, 40},
                                          {230, 445},
                                          {570, 445},
                                          {380, 315},
                                          {295, 540},
                                          {460, 540},
                                          {302, 504},
                                          {302, 504},
                                          {302, 504},
                                          {457, 504},
                                          {457, 504},
                                          {457, 504},
                                          {384, 457},
                                          {380, 413},
                                          {384, 386},
                                          {380, 610}}};

// In RigGame order.
const std::array<RigSettings, kRigGameCount> kSettings = {{
    {.game = RigGame::DressUp,
     .name = "DressUp",
     .prefix = "DressUp",
     .containerZ = 0,
     .hasCharacterRoot = false,
     .hasShadowTwins = true,
     .uniformEyeballScale = true,
     .hasDress = false,
     .dressPoint = {},
     .hasFloorShadow = false,
     .floorShadowPoint = {},
     .hasHand = false,
     .handPoint = {},
     .idleBlink = false,
     .hasExpressions = true,
     .expressionsHoldEyeFollow = true,
     .restPoints = kDressUpRest},
    {.game = RigGame::EatingFood,
     .name = "EatingFood",
     .prefix = "EG",
     .containerZ = 0,
     .hasCharacterRoot = false,
     .hasShadowTwins = false,
     .uniformEyeballScale = false,
     .hasDress = true,
     .dressPoint = {440, 180},
     .hasFloorShadow = false,
     .floorShadowPoint = {},
     .hasHand = false,
     .handPoint = {},
     .idleBlink = false,
     .hasExpressions = true,
     .expressionsHoldEyeFollow = true,
     .restPoints = kEatingFoodRest},
    {.game = RigGame::Germs,
     .name = "Germs",
     .prefix = "Germs",
     .containerZ = 1,
     .hasCharacterRoot = false,
     .hasShadowTwins = false,
     .uniformEyeballScale = false,
     .hasDress = true,
     .dressPoint = {390, 305},
     .hasFloorShadow = false,
     .floorShadowPoint = {},
     .hasHand = false,
     .handPoint = {},
     .idleBlink = false,
     .hasExpressions = true,
     .expressionsHoldEyeFollow = false,
     .restPoints = kGermsRest},
    {.game = RigGame::Sewing,
     .name = "Sewing",
     .prefix = "Sewing",
     .containerZ = 0,
     .hasCharacterRoot = true,
     .hasShadowTwins = false,
     .uniformEyeballScale = false,
     .hasDress = true,
     .dressPoint = {386, 288},
     .hasFloorShadow = true,
     .floorShadowPoint = {440, 125},
     .hasHand = false,
     .handPoint = {},
     .idleBlink = true,
     .hasExpressions = true,
     .expressionsHoldEyeFollow = true,
     .restPoints = kSewingRest},
    {.game = RigGame::EatingCompition,
     .name = "EatingCompition",
     .prefix = "EC",
     .containerZ = 0,
     .hasCharacterRoot = false,
     .hasShadowTwins = false,
     .uniformEyeballScale = false,
     .hasDress = true,
     .dressPoint = {389, 82},
     .hasFloorShadow = false,
     .floorShadowPoint = {},
     .hasHand = true,
     .handPoint = {258, 219},
     .idleBlink = true,
     .hasExpressions = false,
     .expressionsHoldEyeFollow = true,
     .restPoints = kEatingCompitionRest},
}};

} // namespace

const std::array<RigPartRow, kRigPartCount>& rigPartRows() {
    return kPartRows;
}

const RigPartRow& rigPartRow(RigPart part) {
    // There is no range check, so `part` must be one of the named enumerators; a value cast from
    // an unchecked number could read past the table.
    return kPartRows[partIndex(part)];
}

const RigSettings& rigSettings(RigGame game) {
    // The settings rows are picked by position, so they must stay in RigGame order; their `game`
    // field is not compared. A negative value becomes a huge unsigned index here, so the one test
    // below catches it too.
    const auto index = static_cast<std::size_t>(game);
    if (index >= kSettings.size()) {
        engine::log("CharacterRig: unknown game %zu, building the EatingFood girl", index);
        // The caller gets a usable row, not an error, but its `game` field then says EatingFood
        // and not the value that was asked for.
        return kSettings[static_cast<std::size_t>(RigGame::EatingFood)];
    }
    return kSettings[index];
}

// With "Germs", "Nose" and 0 the result is "Germs_Char1_Nose.png"; with "EC", "Lips" and 14 it is
// "EC_Char1_Lips_14.png". A negative image counts as no number. Both strings must be non-null, so
// test a part's `shadowWord` before passing it, since parts without a twin have null there.
std::string rigImageFile(const char* prefix, const char* word, int image) {
    // A name longer than 159 characters is cut short by snprintf rather than written past the
    // buffer, and would lose its extension.
    char name[160];
    if (image > 0)
        std::snprintf(name, sizeof name, "%s_Char%d_%s_%d.png", prefix, kRigCharacter, word, image);
    else
        std::snprintf(name, sizeof name, "%s_Char%d_%s.png", prefix, kRigCharacter, word);
    // The characters are copied into the returned string, so the result outlives the local buffer.
    return name;
}
