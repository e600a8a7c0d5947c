#pragma once

// The way through the game around a round, as a child goes it in the
// runner: the splash and the title to the level map, a level found on the
// map (scrolled to when it is off the screen) and opened, the countdown's
// Go, the result pop-up read with the stored keys, and back to the map by
// the pop-up's level button.

#include "support/RunnerSession.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace runner {

// Stores `completedLevels` as the saved game, then passes the splash and
// the title's Play button; true once the map is the running scene.
bool startAtMap(RunnerSession& session, int completedLevels);

// From the map on screen into `level`: waits for the map to settle (its
// glide over, the drag scroll on), scrolls the level's point onto the screen
// if it is off it, taps it and steps until the game's scene comes (the
// choice takes 2 s). Returns the scene's class name, empty when none came.
std::string openLevel(RunnerSession& session, int level);

// Steps a tenth of a second at a time until a printed line holds `text`.
bool waitFor(RunnerSession& session, const std::string& text, double maxSeconds);
// The countdown's Go in the running scene: at once when it was already heard.
bool waitForGo(RunnerSession& session, double maxSeconds = 15);
// The round is over: the time-up voice was heard in the running scene (the
// race's full bar brings it too).
bool timeUp(const RunnerSession& session);

// A child tapping on and on at one point: a tap (down, a frame, up) every
// 0.05 s (three frames) for `seconds`, as commands to send.
std::vector<std::string> tapsEvery(double x, double y, double seconds);

// A drag the phone cancels on the way: down at the first point, a move
// halfway and one to the second point a frame apart, two frames held, and
// the cancel there.
std::vector<std::string> cancelledDrag(double x1, double y1, double x2, double y2);

// Steps a frame at a time until `ready` holds for the dump (at most
// `maxFrames`, then the test fails); returns the last dump.
Dump frameUntil(RunnerSession& session, const std::function<bool(const Dump&)>& ready, int maxFrames = 300);

// The integer game keys of a `store` listing ("Game8_Star int 3"), by name.
std::map<std::string, std::string> storedIntegers(const std::vector<std::string>& lines);
std::map<std::string, std::string> storedIntegers(const std::string& text);

struct RoundResult {
    std::string verdict;                       // the visible result label: "Level Completed" or "Level Failed"
    int score = -1;                            // from the pop-up's "Score : N"
    int stars = 0;                             // the pop-up's filled stars on show
    std::map<std::string, std::string> stored; // the integer game keys
};
// The pop-up as it stands and the stored keys.
RoundResult readResult(RunnerSession& session);
// Steps until the pop-up shows (at most `maxSeconds`) and its stars have
// landed, then reads it; an empty verdict when it never came.
RoundResult awaitResult(RunnerSession& session, double maxSeconds);
// The pop-up's level button, then steps until the map is the running scene.
bool backToMap(RunnerSession& session);

} // namespace runner
