#pragma once

#include "attack/StoreModel.h"
#include "support/RunnerDump.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace attack {

// What must hold of every screen and event of random play, whatever the
// touches were, as named checks:
//
// - `no-non-finite-position`: no node of a dump is at a position that is
//   not a finite number.
// - `things-rest-in-view`: every tool, garment, food and strip of the seven
//   care, eating and dress-up games (by their images, a table in the .cpp)
//   that lies at rest comes to rest inside the view, where a finger can
//   reach it. At rest: shown, neither it nor an ancestor running an action,
//   at the same place in two dumps in a row, with no finger down at either
//   and at least one touch ended between them (a strip past its end snaps
//   back at the next touch end). Parked things (at 10000, 10000) are not in
//   use, and a tool at the place it waits at off screen while its step is
//   off is waiting: both are passed over. A strip is reachable when one of
//   its items is on screen.
// - `round-quiet-after-result`: once the round's result shows, no looped
//   effect of the round plays on (nor starts), and no particle system that
//   emitted on the round's last screen before the result (and not on its
//   first: scenery) still emits.
// - `no-scene-built-unrun`: every scene whose build sent its screen view
//   runs before another one is built or another scene runs, and the
//   director drops no scene asked for.
class RoundInvariants {
public:
    // Each event line the runner prints ("[   1.000] scene GP_Map").
    void line(const std::string& text, std::vector<CheckFailure>& failures);
    // Each dump, with whether a finger is down now and whether a touch ended
    // since the previous dump.
    void dump(const runner::Dump& dump, bool fingerDown, bool touchEnded, std::vector<CheckFailure>& failures);
    // A new runner process: nothing carries over.
    void relaunch();

private:
    struct Resting {
        std::string content;
        float x = 0, y = 0;
        bool outside = false;
    };
    void checkRest(const runner::Dump& dump, bool fingerDown, bool touchEnded, std::vector<CheckFailure>& failures);
    void checkQuiet(const runner::Dump& dump, std::vector<CheckFailure>& failures);

    std::string m_scene;                        // running
    std::string m_builtUnrun;                   // built (screen view sent), not yet running
    std::map<int, std::string> m_loopedEffects; // id -> file, playing
    bool m_resultShown = false;
    bool m_firstScreenSeen = false;
    std::set<std::string> m_sceneryEmitters; // emitting on the round's first screen
    std::set<std::string> m_roundEmitters;   // the others emitting on the last screen before the result
    // The things at rest in the last dump, by their place in it.
    std::map<std::size_t, Resting> m_resting;
    bool m_lastFingerFree = false;
};

} // namespace attack
