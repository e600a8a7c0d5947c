#pragma once

#include "engine/base/Geometry.h"

#include <array>

// Where the level map puts things, in map space (the scrolling layer's space:
// origin at the bottom-left of the map picture, y up; the lower picture from
// y 0, the upper one from y 2048) unless a line says otherwise.
namespace MapLayout {

// The scrolling layer sits at (0, -s), s from 0 (levels 1-9 on screen) to
// 2960 (levels 26-32); it opens at the top end.
inline constexpr float kLowestScrollY = -2960.0f;
inline constexpr float kHighestScrollY = 0.0f;

inline constexpr engine::Point kMapBottomPoint{0.0f, 0.0f};
inline constexpr engine::Point kMapTopPoint{0.0f, 2048.0f};

// Screen space (the home button does not scroll).
inline constexpr engine::Point kHomeMenuPoint{120.0f, 850.0f};
// Screen space; the clouds stay put while the map scrolls.
inline constexpr engine::Point kCloudsPoint{1200.0f, 1024.0f};
inline constexpr engine::Point kChimneySmokePoint{310.0f, 1375.0f};

// Each level's menu waits here until it is moved to its point.
inline constexpr engine::Point kLevelParkingPoint{10000.0f, 10000.0f};
inline constexpr int kLevelMenuZ = 10;
inline constexpr int kLevelNumberZ = 1;
inline constexpr int kLevelStarZ = 2;
inline constexpr int kHomeMenuZ = 8;
// Level n's item has tag kFirstLevelTag + n - 1.
inline constexpr int kFirstLevelTag = 1001;

// Level n's menu is at kLevelPoints[n - 1].
inline constexpr std::array<engine::Point, 32> kLevelPoints = {{
    {224, 156},  {414, 146},  {579, 236},  {621, 420},  {431, 525},  {246, 603},  {99, 713},   {165, 865},
    {510, 990},  {144, 1238}, {144, 1378}, {271, 1447}, {419, 1482}, {553, 1524}, {651, 1606}, {656, 1733},
    {263, 1870}, {582, 2159}, {621, 2294}, {468, 2370}, {314, 2434}, {172, 2508}, {91, 2614},  {168, 2737},
    {500, 2775}, {135, 3050}, {203, 3186}, {386, 3250}, {548, 3327}, {674, 3441}, {573, 3593}, {469, 3710},
}};

// Flowers and trees stand on their foot: anchor (0.4, 0).
inline constexpr engine::Point kPlantAnchor{0.4f, 0.0f};
inline constexpr std::array<engine::Point, 10> kFlowerPoints = {{
    {453, 330},
    {247, 691},
    {674, 1462},
    {251, 1531},
    {719, 2061},
    {198, 2312},
    {269, 2615},
    {16, 2778},
    {289, 3510},
    {247, 3649},
}};
inline constexpr std::array<engine::Point, 7> kBigTreePoints = {{
    {392, 226},
    {104, 445},
    {569, 1184},
    {80, 1507},
    {338, 2119},
    {385, 2988},
    {128, 3591},
}};
inline constexpr std::array<engine::Point, 4> kSmallTreePoints = {{
    {160, 2114},
    {708, 2393},
    {98, 3241},
    {430, 3387},
}};
// The first seven 100 above the big trees, the other four a little above the
// small trees.
inline constexpr std::array<engine::Point, 11> kLeafEmitterPoints = {{
    {392, 326},
    {104, 545},
    {569, 1284},
    {80, 1607},
    {338, 2219},
    {385, 3088},
    {128, 3691},
    {160, 2265},
    {708, 2545},
    {98, 3390},
    {430, 3535},
}};

// The sports props' resting points (their balls' loops are in GP_Map.cpp).
inline constexpr engine::Point kRugbyPropPoint{160, 212};
inline constexpr engine::Point kRugbyBallPoint{160, 100};
inline constexpr engine::Point kRugbyBallFlightPoint{177, 310};
inline constexpr engine::Point kTennisPropPoint{605, 1088};
inline constexpr engine::Point kTennisBallPoint{605, 988};
inline constexpr engine::Point kTennisRacketPoint{630, 1000};
inline constexpr engine::Point kFootballPropPoint{169, 2001};
inline constexpr engine::Point kFootballBallPoint{90, 1875};
inline constexpr engine::Point kFootballBallFlightPoint{230, 1990};
inline constexpr engine::Point kBasketballPropPoint{598, 2887};
inline constexpr engine::Point kBasketballBallPoint{598, 2787};
inline constexpr engine::Point kBasketballBallHighPoint{600, 2900};
inline constexpr engine::Point kBasketballBallLowPoint{600, 2800};
inline constexpr float kBasketballBallSmallScale = 0.3f;

// The glide to the region of the newest open level: the first row whose
// maxCompletedLevels is at least "Game_Level" applies. The highlight comes
// 0.5 s after the glide ends.
struct AutoScrollRow {
    int maxCompletedLevels;
    float glideSeconds;
    engine::Point target; // the scrolling layer's position
    float highlightDelaySeconds;
};
inline constexpr std::array<AutoScrollRow, 6> kAutoScrollRows = {{
    {6, 2.0f, {0, 0}, 2.5f},
    {12, 1.8f, {0, -600}, 2.3f},
    {16, 1.6f, {0, -1300}, 2.1f},
    {20, 1.4f, {0, -1700}, 1.9f},
    {24, 1.4f, {0, -2200}, 1.9f},
    {32, 1.0f, {0, -2960}, 1.5f},
}};

// The row for L completed levels (L already within 0-32).
constexpr const AutoScrollRow& autoScrollRow(int completedLevels) {
    for (const AutoScrollRow& row : kAutoScrollRows)
        if (completedLevels <= row.maxCompletedLevels) return row;
    return kAutoScrollRows.back();
}

} // namespace MapLayout
