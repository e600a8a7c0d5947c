#pragma once

#include "engine/base/Ref.h"
#include "engine/scheduler/Selector.h"

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// Timers of nodes, stepped once per frame by the director.
//
// Rules the game relies on:
// - At most one pending schedule per (target, selector): scheduling it again
//   only changes its interval, keeping the elapsed time and whether it repeats.
// - When a once schedule fires, it runs and then the first pending schedule of
//   that selector on that target is removed (so a function that schedules
//   itself again from a once schedule loses the new schedule).
// - Timers due in the same frame run in creation order; one removed by an
//   earlier one in that frame does not run; one made during a frame first
//   counts from the next frame.
// - Only timers of running nodes (in the running scene) advance.
// - A timer runs as often as it came due: in a frame longer than its interval
//   (frames of real length) it runs that many times in its turn, and the time
//   left over carries into the next frame. An interval too short to measure
//   (within the timers' slack of 1e-7 s of 0) runs once a frame, as 0 does.
class Scheduler {
public:
    using Callback = std::function<void(float dtSeconds)>;

    // `intervalSeconds` 0 runs every frame with that frame's dt; otherwise the
    // first run is after one interval. `repeat` false runs once.
    void schedule(Node* target, const SelectorKey& key, Callback callback, double intervalSeconds, bool repeat);
    void unschedule(Node* target, const SelectorKey& key);
    void unscheduleAll(Node* target);
    // Removes every timer of every target.
    void unscheduleEverything();
    bool isScheduled(const Node* target, const SelectorKey& key) const;
    std::size_t timerCount(const Node* target) const;
    std::size_t timerCount() const;

    void update(double dtSeconds);
    // The director brackets each frame: a timer made anywhere inside it (in an
    // action's callback before the timers run, say) first counts from the
    // next frame.
    void beginFrame() { m_inFrame = true; }
    void endFrame();

private:
    struct Timer {
        Node* target = nullptr; // not retained; a node removes its timers when it goes
        SelectorKey key;
        Callback callback;
        double intervalSeconds = 0;
        double elapsedSeconds = 0;
        bool repeat = true;
        bool removed = false;
        bool fresh = false; // made during the current frame
    };
    // Identifies a timer by target and selector; the bytes are the timer's own.
    struct TimerId {
        const Node* target;
        std::string_view keyBytes;
        bool operator==(const TimerId& other) const = default;
    };
    struct TimerIdHash {
        std::size_t operator()(const TimerId& id) const;
    };
    // A node's timers in creation order; removed ones are dropped from it now
    // and then, and always before compact() frees them.
    struct TargetTimers {
        std::vector<Timer*> timers;
        std::size_t live = 0;
    };
    // Runs the timer's callback once; false when that was its last run.
    bool run(Timer& timer, float dtSeconds);
    Timer* find(const Node* target, const SelectorKey& key) const;
    void markRemoved(Timer& timer);
    // After a removal outside an update: lets go of the removed callbacks
    // and compacts when removed timers outnumber the live ones.
    void finishRemoval();
    void compact();
    static void prune(TargetTimers& t);

    // Every timer in creation order (the order they run in), including
    // removed ones until compact(). Timers don't move: indexes point at them.
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::unordered_map<TimerId, Timer*, TimerIdHash> m_byId;  // live timers
    std::unordered_map<const Node*, TargetTimers> m_byTarget; // nodes with live timers
    std::size_t m_removedCount = 0;                           // removed timers still in m_timers
    std::vector<Callback> m_releasing;                        // callbacks of timers removed outside an update
    bool m_updating = false;
    bool m_inFrame = false;
};

} // namespace engine
