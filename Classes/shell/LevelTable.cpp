/*
 * Ties each level of the map to the game scene it opens and the voice line that goes with it. The
 * rows are fixed data, and levelEntry finds one by its position. The scene function in a row lets
 * a caller open a game without knowing its class.
 */
#include "shell/LevelTable.h"

#include "care/Germs_PlayArea.h"
#include "care/Iron_PlayArea.h"
#include "care/Sewing_PlayArea.h"
#include "care/Washing_PlayArea.h"
#include "eating/DressUp_PlayArea.h"
#include "eating/EatingCompition_PlayArea.h"
#include "eating/EatingFood_PlayArea.h"
#include "sports/BasketBall_PlayArea.h"
#include "sports/FootBall_PlayArea.h"
#include "sports/Rugby_PlayArea.h"
#include "sports/Tennis_PlayArea.h"

namespace {

constexpr const char* kRugbyVoice = "Rugby.m4a";
constexpr const char* kTennisVoice = "Tennis.m4a";
constexpr const char* kFootballVoice = "Football.m4a";
constexpr const char* kBasketballVoice = "Basketball.m4a";
constexpr const char* kGermsVoice = "Germs_Killing.m4a";
constexpr const char* kWashingVoice = "Washing_Clothes.m4a";
constexpr const char* kSewingVoice = "Sewing_Time.m4a";
constexpr const char* kIronVoice = "Time_to_iron_your_cloths.m4a";
constexpr const char* kEatingFoodVoice = "Food_Eating.m4a";
constexpr const char* kEatingCompetitionVoice = "Eating_Competition.m4a";
constexpr const char* kDressUpVoice = "Its_Dress_Up_Time.m4a";

// Fills two neighbouring fields from one class name, so the text and the scene function cannot
// drift apart: GAME(Iron_PlayArea) gives "Iron_PlayArea", &Iron_PlayArea::scene.
#define GAME(Class) #Class, &Class::scene

} // namespace

// Level n must sit at index n - 1, because levelEntry goes by position and does not read the level
// field. Each world has eight rows: its own sport first (levels 1, 9, 17 and 25), then the same
// seven other games in a different order. The world column must agree with worldOfLevel: level 17
// gives (17 - 1) / 8 + 1 = 3. Leaving a row out would still compile, with a zeroed last entry
// whose sceneFunction is null.
const std::array<LevelEntry, kLevelCount> kLevelTable = {{
    {1, 1, GAME(Rugby_PlayArea), kRugbyVoice},
    {2, 1, GAME(Germs_PlayArea), kGermsVoice},
    {3, 1, GAME(Washing_PlayArea), kWashingVoice},
    {4, 1, GAME(Sewing_PlayArea), kSewingVoice},
    {5, 1, GAME(Iron_PlayArea), kIronVoice},
    {6, 1, GAME(EatingFood_PlayArea), kEatingFoodVoice},
    {7, 1, GAME(EatingCompition_PlayArea), kEatingCompetitionVoice},
    {8, 1, GAME(DressUp_PlayArea), kDressUpVoice},
    {9, 2, GAME(Tennis_PlayArea), kTennisVoice},
    {10, 2, GAME(Iron_PlayArea), kIronVoice},
    {11, 2, GAME(Washing_PlayArea), kWashingVoice},
    {12, 2, GAME(DressUp_PlayArea), kDressUpVoice},
    {13, 2, GAME(Sewing_PlayArea), kSewingVoice},
    {14, 2, GAME(EatingFood_PlayArea), kEatingFoodVoice},
    {15, 2, GAME(EatingCompition_PlayArea), kEatingCompetitionVoice},
    {16, 2, GAME(Germs_PlayArea), kGermsVoice},
    {17, 3, GAME(FootBall_PlayArea), kFootballVoice},
    {18, 3, GAME(Sewing_PlayArea), kSewingVoice},
    {19, 3, GAME(EatingFood_PlayArea), kEatingFoodVoice},
    {20, 3, GAME(EatingCompition_PlayArea), kEatingCompetitionVoice},
    {21, 3, GAME(Germs_PlayArea), kGermsVoice},
    {22, 3, GAME(DressUp_PlayArea), kDressUpVoice},
    {23, 3, GAME(Washing_PlayArea), kWashingVoice},
    {24, 3, GAME(Iron_PlayArea), kIronVoice},
    {25, 4, GAME(BasketBall_PlayArea), kBasketballVoice},
    {26, 4, GAME(Germs_PlayArea), kGermsVoice},
    {27, 4, GAME(Iron_PlayArea), kIronVoice},
    {28, 4, GAME(EatingCompition_PlayArea), kEatingCompetitionVoice},
    {29, 4, GAME(Washing_PlayArea), kWashingVoice},
    {30, 4, GAME(Sewing_PlayArea), kSewingVoice},
    {31, 4, GAME(DressUp_PlayArea), kDressUpVoice},
    {32, 4, GAME(EatingFood_PlayArea), kEatingFoodVoice},
}};

#undef GAME

const LevelEntry* levelEntry(int level) {
    // Checked before the subtraction: level 0 would otherwise become -1 and turn into a huge index
    // in the cast.
    if (level < 1 || level > kLevelCount) return nullptr;
    return &kLevelTable[static_cast<std::size_t>(level - 1)];
}
