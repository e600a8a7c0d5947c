#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "rig/GirlPlayArea.h"

#include <array>

namespace engine {
class Layer;
class ParticleSystem;
class Scene;
} // namespace engine

// Feeding the girl the food she wishes for (levels 6, 14, 19, 32), a 60 s
// round. Two shelves of the ten foods run down the left side as an endless
// conveyor; the think bubble shows the wished food. The child taps that food
// on either shelf, it lands on the plate, the child drags it into the girl's
// mouth and she eats it: crumbs, chewing or drinking, 10 points, then a new
// wish. The round opens with one tutorial wish (the biscuit) on still
// shelves; the girl eating it starts the countdown, and at Go the conveyor
// and the clock start.
class EatingFood_PlayArea : public GirlPlayArea<EatingFood_PlayArea, GameKind::EatingFood, RigGame::EatingFood> {
public:
    // Every handler first stores the touch in touchPoint and in both shelves'
    // own spaces. Begin: the ripple, the girl's eyes on the finger, the pick
    // of the wished food from a shelf, the grab of the plate food. Move: the
    // eyes, the drag of the plate food (it is eaten when it meets the mouth).
    // End: the eyes back to rest, a held food slides back onto the plate, and
    // last the girl's random expression re-armed.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // The next wish; called by PlayAction and at the end of every meal. Its
    // first call (the tutorial's meal eaten) starts the countdown instead.
    // Once the result shows, a meal that ends only stops its crumbs.
    void Think_Fruit_Generate();
    // A new order of the ten foods on one shelf.
    void RND_FRUIT_GENERATOR_SELF1();
    void RND_FRUIT_GENERATOR_SELF2();
    // One shelf reshuffled and its thumbs laid out anew (the conveyor calls
    // it while that shelf is off the screen).
    void Fruit_Self1_Change();
    void Fruit_Self2_Change();
    // The meal of the wished food, once it reaches the mouth.
    void Fruit_Animation_Create_Play();
    // The girl's eating pose and `chews` chews; her lips end the meal.
    void EatingExpression(int chews);
    // One crumb system at the mouth, every food frame of a meal.
    void Eating_Particals();

    static constexpr int kFoodCount = 10;
    // A thumb's tag is kFirstThumbTag + its food index, on both shelves.
    static constexpr int kFirstThumbTag = 1001;

    // The two conveyor shelves (window-sized layers, always 1214 apart), each
    // with its panel and the ten thumbs by food index; the touch point in each
    // shelf's own space.
    engine::Layer* shelf1 = nullptr;
    engine::Point shelf1Touch;
    engine::Layer* shelf2 = nullptr;
    engine::Point shelf2Touch;
    engine::Sprite* shelf1Panel = nullptr;
    engine::Sprite* shelf2Panel = nullptr;
    // Tag counter of the build: 1001 before the first thumb, 1011 after.
    int nextThumbTag = 0;
    std::array<engine::Sprite*, kFoodCount> shelf1Thumbs{};
    engine::Point shelf1Cursor;
    std::array<engine::Sprite*, kFoodCount> shelf2Thumbs{};
    engine::Point shelf2Cursor;
    // Food index in each slot (the last shuffle), and the shuffle's scratch
    // flags and counter (all clear outside a shuffle).
    std::array<int, kFoodCount> shelf1Order{};
    std::array<bool, kFoodCount> shelf1Drawn{};
    int shelf1Count = 0;
    std::array<int, kFoodCount> shelf2Order{};
    std::array<bool, kFoodCount> shelf2Drawn{};
    int shelf2Count = 0;

    engine::Sprite* plate = nullptr;
    engine::Sprite* thinkBubble = nullptr;
    // The wished food's thumb, inside the bubble.
    engine::Sprite* bubbleFood = nullptr;
    // Index 0-9 of the wished food.
    int wish = 0;
    // The picked food on the plate, dragged to the mouth.
    engine::Sprite* plateFood = nullptr;
    // Hidden hit box at the girl's mouth.
    engine::Sprite* mouthTarget = nullptr;
    // The food being eaten, at its eating point, with this meal's frames.
    engine::Sprite* eatingFood = nullptr;
    engine::RefPtr<engine::Animation> eatingAnimation;
    engine::RefPtr<engine::Action> eatingAction;
    // Eating frames (and chews) per food.
    std::array<int, kFoodCount> foodFrames{};
    // A food has been picked and the next wish has not come yet.
    bool plateBusy = false;
    // The plate food is being dragged.
    bool plateFoodHeld = false;
    // The crumb system made last (every one stays on the layer).
    engine::ParticleSystem* crumbs = nullptr;
    // 1 once the tutorial's food has been eaten and the countdown scheduled.
    unsigned char tutorialDone = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    // The random expression stops, then the conveyor halts where it stands.
    void onGameOverStops() override;
    void releaseHeldAtTouchOff() override;

private:
    void buildShelves();
    void buildPlateAndBubble();
    void startConveyor();
    void popUpBubble();
    // The wished food taken from a shelf, or a wrong one refused.
    void pickWishedFood();
    // A touch on `thumb` (in its shelf's space) while the plate is free: the
    // thumb pops, and the wished food goes to the plate or a wrong one is refused.
    void tryThumb(engine::Sprite* thumb, engine::Point touchInShelf);
    void storeShelfTouches();
};
