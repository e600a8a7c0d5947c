#pragma once

#include "engine/actions/Animate.h"
#include "engine/actions/CallActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "frame/GameLayer.h"
#include "frame/PlayArea.h"
#include "sports/SportsTable.h"

#include <array>

namespace engine {
class FiniteTimeAction;
class Node;
class ParticleSystem;
} // namespace engine

// One throwing side of a sports scene: its thrower (Tennis: ball machine),
// its pool of 24 ThrowSlot sprites with their in-flight flags, its seven hit
// sprites and its bomb blast. Every node is built once by the scene build and
// reused for the whole round.
struct SportsSide {
    // Bounds of the side's throw interval (seconds); Complexity_Calculator sets them.
    float throwIntervalMin = 0;
    float throwIntervalMax = 0;
    // The thrower's character number 1-4, the %d of its images (not Tennis).
    int throwerChar = 0;
    engine::Sprite* thrower = nullptr;
    // The five-frame throw, kept for the life of the scene and run again at
    // every throw (not Tennis).
    engine::RefPtr<engine::Animation> throwAnimation;
    engine::RefPtr<engine::Animate> throwAnimate;
    // Hand, leg or racket shown where a ball was hit; index = slot % 8.
    std::array<engine::Sprite*, SportsPool::kHitSpriteCount> hitSprites{};
    // Made by the side's latest ball hit (not Tennis).
    engine::RefPtr<engine::Animation> hitAnimation;
    engine::RefPtr<engine::Animate> hitAnimate;
    engine::Sprite* blast = nullptr;
    // Made by the side's latest bomb hit.
    engine::RefPtr<engine::Animation> blastAnimation;
    engine::RefPtr<engine::Animate> blastAnimate;
    // The ThrowSlots; 7, 15 and 23 are bombs.
    std::array<engine::Sprite*, SportsPool::kSlotCount> slots{};
    // 1 from a slot's launch until its end-of-flight reset or a hit.
    std::array<unsigned char, SportsPool::kSlotCount> inFlight{};
};

// The four sports games (BasketBall, FootBall, Rugby, Tennis) on the round
// frame: one scene build, one throw engine and one touch rule, driven by the
// sport's row of the sports table. Each game class names its sport and fills
// the hooks below with its own operations (Throw_Rugby_and_Bomb_Left ...)
// through its table of them (SportGame, below), so the schedules and call
// actions carry the game's names.
//
// The round: the Left thrower throws the StarterBall in; its first tap starts
// the countdown; at Go PlayAction starts the clock and the throws (the Right
// side only from world 2 on); every throw launches a ball or a bomb in an arc
// that ends below the screen; a tap scores balls into the goal (+10) and blows
// bombs up (-5, never below 0); time-up stops the throws and the touch.
class SportsPlayArea : public PlayArea {
public:
    virtual Sport sport() const = 0;
    const SportValues& sportRow() const { return sportValues(sport()); }

    SportsSide& side(Side s) { return sides[static_cast<std::size_t>(s)]; }
    const SportsSide& side(Side s) const { return sides[static_cast<std::size_t>(s)]; }

    // Chooses the side's next slot (side 1: Left, any other value: Right) and
    // sets both sides' interval bounds from the world. A bomb is wanted with
    // the world's odds; it takes the first bomb slot whose flag is clear, or
    // slot 0 when all three fly; otherwise any of the 24 slots.
    int Complexity_Calculator(int sideNumber);

    // The bomb hit effect of a side: the blast plays at `p` and hides.
    void Bomb_Blast_Left(int slot, engine::Point p);
    void Bomb_Blast_Right(int slot, engine::Point p);
    // Called inside a scored ball's goal flight with its slot index: moves
    // the slot's sprite to the sport's in-flight z (BasketBall between the
    // ring's back and front, Rugby behind the posts; FootBall: nothing).
    void zOrderChangeLeft(engine::Node* sprite, int slot);
    void zOrderChangeRight(engine::Node* sprite, int slot);

    // Touch begin runs the touch rule; move and end only store the point.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // How many slot choices a throw makes before it gives up on that throw.
    static constexpr int kMaxSlotChoices = 1000;

    // --- Members ---------------------------------------------------------
    // Scenery (only the sport's own pieces are set). `catFace` is the Rugby
    // cat whose box the touch rule tests.
    engine::Sprite* background = nullptr;
    engine::Sprite* sky = nullptr;
    engine::Sprite* netBack = nullptr;
    engine::Sprite* netTop = nullptr;
    engine::Sprite* net = nullptr;
    engine::Sprite* building = nullptr;
    engine::Sprite* catFace = nullptr;
    engine::Sprite* leaves1 = nullptr;
    engine::Sprite* leaves2 = nullptr;
    engine::ParticleSystem* clouds = nullptr;

    // Indexed by Side: Left, then Right.
    std::array<SportsSide, kSideCount> sides{};

    // The intro ball the Left thrower throws in; its first tap starts the countdown.
    engine::Sprite* starterBall = nullptr;
    unsigned char starterTapped = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    // Time-up stops both sides' throws in the step that turns the touch off.
    void onTimeUpStops() override { unscheduleThrows(); }

    // --- The game class's own operations ------------------------------------
    // Schedules the side's throw selector, repeating every `intervalSeconds`.
    virtual void scheduleThrow(Side s, float intervalSeconds) = 0;
    virtual void unscheduleThrows() = 0;
    // The call action at the end of a flight: the side's reset with the slot.
    virtual engine::FiniteTimeAction* makeResetCall(Side s, int slot) = 0;
    // The side's ball hit effect (BasketBall_Animation_Left ...).
    virtual void runBallHitEffect(Side s, int slot, engine::Point p) = 0;

    // --- The shared mechanism the operations run -----------------------------
    // One throw of a side (the Left or Right throw selector).
    void launchThrow(Side s);
    // End of a flight: the slot is free again.
    void resetThrow(Side s, int slot);
    // Ball hit effect: clears the flag, shows the hit sprite at `p`.
    void showBallHit(Side s, int slot, engine::Point p);

private:
    void buildScenery();
    void buildSide(Side s);
    void buildStarterBall();
    void throwStarterBall();
    bool slotIsFree(Side s, int slot) const;
    void hitSlot(Side s, int slot, engine::Point p);
    void tapStarterBall(engine::Point p);
    // The goal flight on `sprite`; the starter form has no re-layering and
    // ends at the sport's starter end point.
    void runGoalFlight(engine::Sprite* sprite, Side s, int slot, bool starterForm);
    void bombBlast(Side s, int slot, engine::Point p);
    void relayerInFlight(Side s, int slot);
    void storeTouchPoint(const engine::TouchSet& touches);
};

// A sport's named selectors, by side (Left, then Right): the repeating throw,
// the end of a flight (the slot's sprite and the slot index) and the hand at
// a ball hit. Each sport's class keeps one such table.
template <class Game> struct SportSelectors {
    std::array<void (Game::*)(), kSideCount> throws;
    std::array<void (Game::*)(engine::Node*, int), kSideCount> resets;
    std::array<void (Game::*)(int, engine::Point), kSideCount> ballHits;
};

// One sport's class: its frame row and sport, and the four game operations
// of SportsPlayArea run from the class's table (Game::selectors()), so the
// schedules and call actions carry the sport's own names.
template <class Game, GameKind kKind, Sport kSport> class SportGame : public GameLayer<Game, kKind, SportsPlayArea> {
public:
    Sport sport() const override { return kSport; }

protected:
    void scheduleThrow(Side s, float intervalSeconds) override {
        this->schedule(Game::selectors().throws[index(s)], intervalSeconds);
    }
    void unscheduleThrows() override {
        for (auto selector : Game::selectors().throws)
            this->unschedule(selector);
    }
    // The slot index rides in the action by value.
    engine::FiniteTimeAction* makeResetCall(Side s, int slot) override {
        return engine::CallFuncND::create(game(), Game::selectors().resets[index(s)], slot);
    }
    void runBallHitEffect(Side s, int slot, engine::Point p) override {
        (game()->*Game::selectors().ballHits[index(s)])(slot, p);
    }

private:
    Game* game() { return static_cast<Game*>(this); }
    static std::size_t index(Side s) { return static_cast<std::size_t>(s); }
};
