#pragma once

#include "engine/scene/Node.h"
#include "engine/scheduler/Selector.h"

#include <functional>

// One member function of the game layer as the layer's scheduler knows it:
// its key (the same as the game's own schedule and unschedule calls use) and
// the call that runs it.
struct RigSelector {
    engine::SelectorKey key;
    std::function<void(float)> call;

    bool empty() const { return key.empty() || !call; }

    template <class Game, class Owner> static RigSelector of(Game* game, void (Owner::*function)()) {
        return {engine::SelectorKey::of(function), [game, function](float) { (game->*function)(); }};
    }
};

// The game layer that builds the girl and the parts of it the rig drives:
// the three rig functions it schedules on the layer, and whether the round's
// result is showing (after which no new expression is started).
struct RigHost {
    engine::Node* layer = nullptr;
    RigSelector randomExpression;
    RigSelector normalExpression;
    RigSelector checkNormalExpression;
    std::function<bool()> resultShowing;

    // A game whose girl has expressions: its RandomExpression,
    // NormalExpression and CheckNormalExpression members, and its
    // isGameOverDone() for the result.
    template <class Game> static RigHost forGame(Game* game) {
        RigHost host;
        host.layer = game;
        host.randomExpression = RigSelector::of(game, &Game::RandomExpression);
        host.normalExpression = RigSelector::of(game, &Game::NormalExpression);
        host.checkNormalExpression = RigSelector::of(game, &Game::CheckNormalExpression);
        host.resultShowing = [game] { return game->isGameOverDone(); };
        return host;
    }

    // A game whose girl has no expressions (the eating race): the layer alone.
    static RigHost forLayer(engine::Node* layer) {
        RigHost host;
        host.layer = layer;
        return host;
    }
};
