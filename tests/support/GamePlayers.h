#pragma once

// A player for each of the eleven games, playing a round through the runner
// as a quick child would, each touch decided from the scene's `dump`. A
// player starts once the game's scene is on the screen (it waits for the
// countdown's Go itself where the game has one) and returns when its task is
// done or the round is over; the result pop-up comes 3 s after the round.

#include "support/RunnerSession.h"

#include <string_view>

namespace runner {

// Taps each germ while it shows, rubs the towel over the dust, then holds
// the spray.
void playGerms(RunnerSession& session);
// Its steps, from Go: every germ tapped; the towel rubbed over the dust
// (lifted where the dust was); the spray held and moved for a little over 3 s
// (lifted at (300, 500)).
void killGerms(RunnerSession& session);
void rubDust(RunnerSession& session);
void holdSpray(RunnerSession& session);
// Five torn spots: each tapped, stitched along its arrows with the needle,
// and patched with a sticker.
void playSewing(RunnerSession& session);
// Door, loading, door, drawer, detergent, drawer, switch, wash, dry, switch,
// door, unloading.
void playWashing(RunnerSession& session);
// Each garment from the pile to the board, sprayed, ironed and folded.
void playIron(RunnerSession& session);
// In the ironing game, with a garment on the board: holds the spray at (x, y)
// and rubs it over the drops until every one is wet enough, then lets go.
void sprayTheGarment(RunnerSession& session, double x, double y);
// Its spray step, with a garment on the board: the spray held and moved over
// each drop still dry until all show, then lifted.
void sprayTheBoard(RunnerSession& session);
// Feeds the girl the food she wishes for until time-up; with `tutorialOnly`
// only the tutorial's meal, which starts the countdown.
void playFeeding(RunnerSession& session, bool tutorialOnly);
// Taps the wished food until it lies on the plate; false when the round
// ended (or the session went) first.
bool wishedFoodToPlate(RunnerSession& session);
// Carries fruit to the plate and bites it up until the race is over; with
// `tutorialOnly` only the tutorial's fruit, which starts the countdown.
void playRace(RunnerSession& session, bool tutorialOnly);
// Ten put-ons in each wardrobe category in turn, the dresses first.
void playDressUp(RunnerSession& session);
// The sports: the StarterBall tapped where it lands, then the countdown.
void tapStarterBall(RunnerSession& session);
// The sports after Go: taps the balls coming down, clear of the bombs,
// until time-up.
void tapBallsUntilTimeUp(RunnerSession& session);

using Player = void (*)(RunnerSession& session);
// The whole round's player for a game's scene class; null for any other.
Player playerFor(std::string_view className);
// The kind of game a scene class is ("sports", "care", "eating" or
// "dress-up"); empty for any other class.
std::string_view gameKind(std::string_view className);

} // namespace runner
