#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {
class Label;
class Node;
class ProgressTimer;
class Sprite;
} // namespace engine

struct FrameValues;

// The in-play score board and round clock, and the big countdown digit in the
// middle of the screen. Built by the scene build in the class's layout; the
// countdown, the round clock and the games drive it through these members.
class RoundHud {
public:
    static constexpr const char* kScoreFont = "tf2build";
    static constexpr const char* kClockFont = "LiquidCrystal-Bold";

    // Builds every element on `layer` with the class's points, z orders,
    // round length, clock size and first score; sets score, secondsLeft and
    // countdownValue (3). The ring is full and the countdown sprite clear.
    void buildRoundHud(engine::Node* layer, const FrameValues& values);
    // PlayAction's ring: a progress-to toward 100 % over `seconds`, kept in
    // timerBarAction. Started on the full ring it grows from empty.
    void startTimerRing(float seconds);
    // Writes `score` to scoreLabel with "%d".
    void showScore();

    engine::Sprite* hookLine = nullptr;
    // Only the column layouts have the second hook line.
    engine::Sprite* hookLine2 = nullptr;
    engine::Sprite* timerWood = nullptr;
    engine::ProgressTimer* timerBar = nullptr;
    engine::RefPtr<engine::Action> timerBarAction;
    engine::Sprite* timerLabelBack = nullptr;
    engine::Label* clockLabel = nullptr;
    int secondsLeft = 0;
    int score = 0;
    engine::Sprite* scoreBoard = nullptr;
    engine::Label* scoreTitle = nullptr;
    engine::Label* scoreLabel = nullptr;
    int countdownValue = 0;
    engine::Sprite* countdownSprite = nullptr;
};
