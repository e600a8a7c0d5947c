#pragma once

#include "engine/input/Touch.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Offers touches to handlers.
//
// Targeted handlers are offered each touch in ascending priority; among equal
// priorities the most recently registered first. The one that claims a touch at
// began gets its later events; a swallowing claimant keeps the touch from every
// later targeted handler and from all standard handlers. Standard handlers get
// the touches nobody swallowed, never an empty set. Registering and removing
// handlers during a dispatch takes effect on the lists after it (removed and
// added again within one dispatch: registered once); a removed handler gets no
// further events even within the dispatch, an added one starts with the next.
//
// A targeted handler removed while it holds touches (a layer whose touch goes
// off) and registered again before they end gets their later events.
//
// `owner` is retained while registered (the layer or menu behind the handler).
class TouchDispatcher {
public:
    void addTargetedDelegate(TargetedTouchDelegate* delegate, Ref* owner, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, Ref* owner, int priority);
    // Removes a handler of either kind. A handler removed while it tracks a
    // touch gets no further events of it unless registered again first.
    void removeDelegate(const void* delegate);
    void removeAllDelegates();
    bool hasDelegate(const void* delegate) const;

    // Entry points for the host's input (through TouchInput).
    void dispatch(TouchPhase phase, const TouchSet& touches);

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Turns the host's finger events (ids and view locations in frame pixels) into
// Touch objects and dispatches them. A move, end or cancel of an unknown id is
// ignored. A touch that begins while a scene replacement is pending is
// dropped (with its later events); touches already down carry on.
//
// Points are what a screen could report: one that is not finite is dropped
// with a log line (a begin or move with it is ignored; an end or cancel with
// it lifts the finger where it was), and a finite one is clamped into a band
// of four view sizes around the view. An end or cancel at a point the finger
// has not moved to is delivered as a move to that point, then the end.
class TouchInput {
public:
    explicit TouchInput(TouchDispatcher& dispatcher) : m_dispatcher(dispatcher) {}
    void begin(int id, Point viewLocation);
    void move(int id, Point viewLocation);
    void end(int id, Point viewLocation);
    void cancel(int id, Point viewLocation);
    void cancelAll();
    std::size_t activeCount() const { return m_active.size(); }

private:
    void finish(int id, Point viewLocation, TouchPhase phase);

    TouchDispatcher& m_dispatcher;
    std::map<int, RefPtr<Touch>> m_active;
};

// Receives the device back key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
};

// The back key goes to the registered handlers (the layers of the running
// scene that have it on), in registration order. Changes during a dispatch
// take effect after it. While a scene replacement is pending the key is
// dropped.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate, Ref* owner);
    void removeDelegate(const KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    void dispatchBackKey();

private:
    struct Entry {
        KeypadDelegate* delegate;
        RefPtr<Ref> owner;
        bool removed = false;
    };
    void compact();

    // Registration order; removed entries stay (without their owner) until
    // compacted, after a dispatch or once they outnumber the others.
    std::vector<Entry> m_entries;
    std::unordered_map<const KeypadDelegate*, std::size_t> m_live; // registered: its index in m_entries
    std::size_t m_removed = 0;                                     // removed entries in m_entries
    std::vector<Entry> m_pendingAdds;
    bool m_dispatching = false;
};

} // namespace engine
