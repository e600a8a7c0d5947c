#include "engine/input/TouchDispatcher.h"

#include "engine/scene/Director.h"
#include "engine/scene/View.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

namespace engine {

Point Touch::location() const {
    return View::shared().convertToGL(m_view);
}

Point Touch::previousLocation() const {
    return View::shared().convertToGL(m_previousView);
}

// --- TouchDispatcher ------------------------------------------------------------

struct TouchDispatcher::Impl {
    struct Handler {
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        RefPtr<Ref> owner;
        int priority = 0;
        bool swallows = false;
        uint64_t order = 0;            // registration order; newer first among equal priority
        std::set<int> claimedTouchIds; // targeted: touches it claimed at began
        bool removed = false;

        const void* key() const {
            return targeted ? static_cast<const void*>(targeted) : static_cast<const void*>(standard);
        }
    };

    // Touches a targeted handler claimed before it was removed. Registered
    // again while such a touch is still down, the handler gets that touch's
    // later events. The owner is kept so that no other object can take the
    // handler's address meanwhile; the entry goes when its touches end.
    struct DormantClaims {
        RefPtr<Ref> owner;
        std::set<int> touchIds;
    };

    // Each list is kept sorted lazily: handlers are appended, removed ones
    // only marked, and both are settled by tidy() before a dispatch, so a
    // registration or removal costs no sort or scan of the whole list.
    struct HandlerList {
        std::vector<std::shared_ptr<Handler>> handlers;
        std::size_t sorted = 0;  // the prefix in dispatch order
        std::size_t removed = 0; // marked removed, still in `handlers`
    };

    HandlerList targeted;
    HandlerList standard;
    std::unordered_map<const void*, std::shared_ptr<Handler>> live; // registered handlers of both lists, not removed
    std::vector<std::shared_ptr<Handler>> pendingAdds;
    std::vector<const void*> pendingRemovals;
    std::vector<std::shared_ptr<Handler>> retiredInDispatch; // removed during a dispatch, owners still held
    // Owners of removed handlers, let go of when the dispatch (or the call)
    // that removed them is over.
    std::vector<RefPtr<Ref>> released;
    std::map<const void*, DormantClaims> dormant;
    bool dispatching = false;
    bool removeAllPending = false;
    uint64_t nextOrder = 1;

    // What a dispatch copies and collects, one set per depth of dispatches
    // within dispatches, emptied at the end of each and kept with its room
    // for the next: a touch allocates no lists once the first have been made.
    struct DispatchScratch {
        std::vector<std::shared_ptr<Handler>> targeted;
        std::vector<std::shared_ptr<Handler>> standard;
        std::vector<RefPtr<Touch>> keep;
        TouchSet remaining;
    };
    std::vector<std::unique_ptr<DispatchScratch>> scratch;
    std::size_t dispatchDepth = 0;

    static bool dispatchedBefore(const std::shared_ptr<Handler>& a, const std::shared_ptr<Handler>& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order > b->order;
    }

    static void tidy(HandlerList& list) {
        auto& h = list.handlers;
        if (list.removed) {
            std::size_t keptSorted = 0;
            for (std::size_t i = 0; i < list.sorted; ++i)
                if (!h[i]->removed) ++keptSorted;
            h.erase(std::remove_if(h.begin(), h.end(), [](const auto& x) { return x->removed; }), h.end());
            list.sorted = keptSorted;
            list.removed = 0;
        }
        if (list.sorted < h.size()) {
            const auto middle = h.begin() + static_cast<std::ptrdiff_t>(list.sorted);
            std::sort(middle, h.end(), dispatchedBefore);
            std::inplace_merge(h.begin(), middle, h.end(), dispatchedBefore);
            list.sorted = h.size();
        }
    }

    HandlerList& listOf(const Handler& h) { return h.targeted ? targeted : standard; }

    void keepClaims(const void* key, const RefPtr<Ref>& owner, const std::set<int>& touchIds) {
        if (touchIds.empty()) return;
        DormantClaims& claims = dormant[key];
        if (!claims.owner) claims.owner = owner;
        claims.touchIds.insert(touchIds.begin(), touchIds.end());
    }

    // Marks the handler removed; its claims wait for a registration again.
    void retire(Handler& h) {
        h.removed = true;
        if (h.targeted) keepClaims(h.key(), h.owner, h.claimedTouchIds);
        h.claimedTouchIds.clear();
    }

    void resumeClaims(Handler& h) {
        auto it = dormant.find(h.key());
        if (it == dormant.end()) return;
        h.claimedTouchIds.insert(it->second.touchIds.begin(), it->second.touchIds.end());
        RefPtr<Ref> owner = std::move(it->second.owner); // released after the map is consistent
        dormant.erase(it);
    }

    void forgetTouch(int touchId) {
        std::vector<RefPtr<Ref>> released; // owners let go only after the map is consistent
        for (auto it = dormant.begin(); it != dormant.end();) {
            it->second.touchIds.erase(touchId);
            if (it->second.touchIds.empty()) {
                released.push_back(std::move(it->second.owner));
                it = dormant.erase(it);
            } else {
                ++it;
            }
        }
    }

    void insert(std::shared_ptr<Handler> h) {
        // Registering a handler that is already there replaces it.
        eraseNow(h->key());
        if (h->targeted) resumeClaims(*h);
        live[h->key()] = h;
        listOf(*h).handlers.push_back(std::move(h));
    }

    // Marks the registered handler under `key` removed and takes it out of
    // `live`; the lists drop it when they are next settled. Null when none.
    std::shared_ptr<Handler> unregister(const void* key) {
        auto it = live.find(key);
        if (it == live.end()) return nullptr;
        std::shared_ptr<Handler> h = std::move(it->second);
        live.erase(it);
        retire(*h);
        ++listOf(*h).removed;
        return h;
    }

    // Outside a dispatch, or after it: the owner goes to `released`.
    void eraseNow(const void* key) {
        if (auto h = unregister(key)) released.push_back(std::move(h->owner));
    }

    // While the lists are in use: it gets no more events, and its owner is
    // let go of after the dispatch.
    void retireInDispatch(const void* key) {
        if (auto h = unregister(key)) retiredInDispatch.push_back(std::move(h));
    }

    void clearAll() {
        std::vector<std::shared_ptr<Handler>> oldTargeted, oldStandard;
        oldTargeted.swap(targeted.handlers);
        oldStandard.swap(standard.handlers);
        targeted = {};
        standard = {};
        live.clear();
        std::vector<std::shared_ptr<Handler>> oldRetired;
        oldRetired.swap(retiredInDispatch);
        std::map<const void*, DormantClaims> oldDormant;
        oldDormant.swap(dormant);
        // Owners are released here, with the dispatcher already empty.
    }

    void applyPending() {
        if (removeAllPending) {
            clearAll();
            removeAllPending = false;
        }
        // Removals first, then additions: a handler removed and added again
        // within one dispatch ends up registered once; added and then removed,
        // it was marked removed and is skipped.
        for (auto& h : retiredInDispatch)
            released.push_back(std::move(h->owner));
        retiredInDispatch.clear();
        std::vector<const void*> removals;
        removals.swap(pendingRemovals);
        for (const void* key : removals)
            eraseNow(key);
        std::vector<std::shared_ptr<Handler>> adds;
        adds.swap(pendingAdds);
        for (auto& h : adds)
            if (!h->removed) insert(h);
    }

    // Lets go of the owners of removed handlers; for the calls made outside a
    // dispatch, at their end.
    void release() {
        std::vector<RefPtr<Ref>> owners;
        owners.swap(released);
    }
};

TouchDispatcher::TouchDispatcher() : m_impl(std::make_unique<Impl>()) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, Ref* owner, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    auto h = std::make_shared<Impl::Handler>();
    h->targeted = delegate;
    h->owner.reset(owner);
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->order = m_impl->nextOrder++;
    if (m_impl->dispatching) {
        // A later removal of the same handler in this dispatch cancels this add.
        m_impl->pendingAdds.push_back(std::move(h));
    } else {
        m_impl->insert(std::move(h));
        m_impl->release();
    }
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, Ref* owner, int priority) {
    if (!delegate) return;
    auto h = std::make_shared<Impl::Handler>();
    h->standard = delegate;
    h->owner.reset(owner);
    h->priority = priority;
    h->order = m_impl->nextOrder++;
    if (m_impl->dispatching) {
        m_impl->pendingAdds.push_back(std::move(h));
    } else {
        m_impl->insert(std::move(h));
        m_impl->release();
    }
}

void TouchDispatcher::removeDelegate(const void* delegate) {
    if (!delegate) return;
    if (m_impl->dispatching) {
        // Stop events to it right away; the lists change after the dispatch.
        m_impl->retireInDispatch(delegate);
        for (auto& h : m_impl->pendingAdds)
            if (h->key() == delegate) h->removed = true;
        m_impl->pendingRemovals.push_back(delegate);
        return;
    }
    m_impl->eraseNow(delegate);
    m_impl->release();
}

void TouchDispatcher::removeAllDelegates() {
    if (m_impl->dispatching) {
        for (auto* list : {&m_impl->targeted, &m_impl->standard})
            for (auto& h : list->handlers)
                h->removed = true;
        m_impl->live.clear();
        for (auto& h : m_impl->pendingAdds)
            h->removed = true;
        m_impl->removeAllPending = true;
        return;
    }
    m_impl->clearAll();
}

bool TouchDispatcher::hasDelegate(const void* delegate) const {
    if (m_impl->live.count(delegate)) return true;
    for (const auto& h : m_impl->pendingAdds)
        if (!h->removed && h->key() == delegate) return true;
    return false;
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (touches.empty()) return;
    bool outer = !m_impl->dispatching;
    // Owners of the handlers this dispatch removes, let go of when it is over.
    std::vector<RefPtr<Ref>> releasedOwners;
    if (outer) {
        Impl::tidy(m_impl->targeted);
        Impl::tidy(m_impl->standard);
    }
    m_impl->dispatching = true;
    if (m_impl->scratch.size() <= m_impl->dispatchDepth)
        m_impl->scratch.push_back(std::make_unique<Impl::DispatchScratch>());
    Impl::DispatchScratch& scratch = *m_impl->scratch[m_impl->dispatchDepth];
    ++m_impl->dispatchDepth;
    // Emptied when the dispatch is over, last made first, before the
    // released owners go (as locals of this call would be).
    struct EmptyScratch {
        Impl& impl;
        Impl::DispatchScratch& lists;
        ~EmptyScratch() {
            lists.remaining.clear();
            lists.keep.clear();
            lists.standard.clear();
            lists.targeted.clear();
            --impl.dispatchDepth;
        }
    } emptyScratch{*m_impl, scratch};
    // Snapshots: handlers see the lists as they were when the dispatch began;
    // the shared pointers keep removed handlers (and their owners) alive until
    // the dispatch is over.
    auto& targeted = scratch.targeted;
    auto& standard = scratch.standard;
    targeted.assign(m_impl->targeted.handlers.begin(), m_impl->targeted.handlers.end());
    standard.assign(m_impl->standard.handlers.begin(), m_impl->standard.handlers.end());
    for (Touch* touch : touches)
        if (touch) scratch.keep.emplace_back(touch);
    TouchSet& remaining = scratch.remaining;

    for (Touch* touch : touches) {
        if (!touch) continue;
        // A new touch with an id still remembered means the old one is gone.
        if (phase == TouchPhase::Began) m_impl->forgetTouch(touch->id());
        bool swallowed = false;
        for (auto& h : targeted) {
            if (h->removed) continue;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                claimed = h->targeted->touchBegan(touch);
                if (claimed) {
                    if (!h->removed) h->claimedTouchIds.insert(touch->id());
                    // Turned off inside its own touchBegan: the claim waits for
                    // a registration again, like any other claim.
                    else
                        m_impl->keepClaims(h->key(), h->owner, {touch->id()});
                }
            } else if (h->claimedTouchIds.count(touch->id())) {
                claimed = true;
                if (phase == TouchPhase::Moved) {
                    h->targeted->touchMoved(touch);
                } else {
                    h->claimedTouchIds.erase(touch->id());
                    if (phase == TouchPhase::Ended)
                        h->targeted->touchEnded(touch);
                    else
                        h->targeted->touchCancelled(touch);
                }
            }
            if (claimed && h->swallows) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) remaining.push_back(touch);
    }

    if (!remaining.empty()) {
        for (auto& h : standard) {
            if (h->removed) continue;
            switch (phase) {
            case TouchPhase::Began:
                h->standard->touchesBegan(remaining);
                break;
            case TouchPhase::Moved:
                h->standard->touchesMoved(remaining);
                break;
            case TouchPhase::Ended:
                h->standard->touchesEnded(remaining);
                break;
            case TouchPhase::Cancelled:
                h->standard->touchesCancelled(remaining);
                break;
            }
        }
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        for (Touch* touch : touches)
            if (touch) m_impl->forgetTouch(touch->id());

    if (outer) {
        m_impl->dispatching = false;
        m_impl->applyPending();
        releasedOwners.swap(m_impl->released);
    }
}

// --- TouchInput ----------------------------------------------------------------

namespace {

// While a scene replacement waits for the next frame, new input would reach
// the scene on its way out: a second tap or back key there builds the next
// scene a second time. Touches already down go on to their handlers until
// the switch cancels them.
bool replacementPending() {
    return Director::shared().pendingScene() != nullptr;
}

// How far a finger's point may lie outside the view, in view sizes on each
// side. A device never reports points that far out; a faulty one (or a
// stray value through the Java side) must not carry a point into game
// arithmetic that overflows.
constexpr float kTouchBandViewSizes = 4;

Size viewSizeForTouches() {
    const Size frame = View::shared().frameSize();
    if (frame.width > 0 && frame.height > 0) return frame;
    return Director::shared().winSize();
}

// The point as handlers get it, clamped into the band around the view;
// nothing (with a log line) when it is not a finite point.
std::optional<Point> touchPoint(const char* phase, int id, Point viewLocation) {
    if (!std::isfinite(viewLocation.x) || !std::isfinite(viewLocation.y)) {
        log("touch: the %s of finger %d at (%g, %g) is not a point on any screen; its point is dropped", phase, id,
            static_cast<double>(viewLocation.x), static_cast<double>(viewLocation.y));
        return std::nullopt;
    }
    const Size view = viewSizeForTouches();
    return Point(
        std::clamp(viewLocation.x, -kTouchBandViewSizes * view.width, (1 + kTouchBandViewSizes) * view.width),
        std::clamp(viewLocation.y, -kTouchBandViewSizes * view.height, (1 + kTouchBandViewSizes) * view.height));
}

} // namespace

void TouchInput::begin(int id, Point viewLocation) {
    if (m_active.count(id) || replacementPending()) return;
    std::optional<Point> point = touchPoint("begin", id, viewLocation);
    if (!point) return;
    auto touch = makeRef<Touch>(id, *point);
    m_active[id] = touch;
    m_dispatcher.dispatch(TouchPhase::Began, {touch.get()});
}

void TouchInput::move(int id, Point viewLocation) {
    auto it = m_active.find(id);
    if (it == m_active.end()) return;
    std::optional<Point> point = touchPoint("move", id, viewLocation);
    if (!point) return;
    RefPtr<Touch> touch = it->second;
    touch->moveTo(*point);
    m_dispatcher.dispatch(TouchPhase::Moved, {touch.get()});
}

void TouchInput::end(int id, Point viewLocation) {
    finish(id, viewLocation, TouchPhase::Ended);
}

void TouchInput::cancel(int id, Point viewLocation) {
    finish(id, viewLocation, TouchPhase::Cancelled);
}

void TouchInput::finish(int id, Point viewLocation, TouchPhase phase) {
    auto it = m_active.find(id);
    if (it == m_active.end()) return;
    RefPtr<Touch> touch = it->second;
    // A point that is not finite: the finger still lifts, where it was.
    std::optional<Point> point = touchPoint(phase == TouchPhase::Ended ? "end" : "cancel", id, viewLocation);
    if (point && *point != touch->locationInView()) {
        // Handlers see the finger arrive where it lifts before it lifts, as
        // from every other move.
        touch->moveTo(*point);
        m_dispatcher.dispatch(TouchPhase::Moved, {touch.get()});
        it = m_active.find(id);
        if (it == m_active.end() || it->second != touch) return; // ended by the move's handlers
    }
    m_active.erase(it);
    m_dispatcher.dispatch(phase, {touch.get()});
}

void TouchInput::cancelAll() {
    std::map<int, RefPtr<Touch>> active;
    active.swap(m_active);
    for (auto& [id, touch] : active)
        m_dispatcher.dispatch(TouchPhase::Cancelled, {touch.get()});
}

// --- KeypadDispatcher ---------------------------------------------------------

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate, Ref* owner) {
    if (!delegate) return;
    Entry entry{delegate, RefPtr<Ref>(owner)};
    if (m_dispatching) {
        m_pendingAdds.push_back(std::move(entry));
        return;
    }
    removeDelegate(delegate);
    m_live[delegate] = m_entries.size();
    m_entries.push_back(std::move(entry));
}

void KeypadDispatcher::removeDelegate(const KeypadDelegate* delegate) {
    RefPtr<Ref> owner; // let go of once the lists are consistent
    if (auto it = m_live.find(delegate); it != m_live.end()) {
        Entry& e = m_entries[it->second];
        m_live.erase(it);
        e.removed = true;
        ++m_removed;
        if (!m_dispatching) owner = std::move(e.owner);
    }
    for (auto& e : m_pendingAdds)
        if (e.delegate == delegate) e.removed = true;
    if (!m_dispatching && m_removed > m_live.size() + 16) compact();
}

void KeypadDispatcher::compact() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                    m_entries.end());
    m_removed = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_live[m_entries[i].delegate] = i;
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& e : m_entries)
        e.removed = true;
    for (auto& e : m_pendingAdds)
        e.removed = true;
    m_live.clear();
    m_removed = m_entries.size();
    if (!m_dispatching) {
        m_entries.clear();
        m_pendingAdds.clear();
        m_removed = 0;
    }
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    if (m_live.count(delegate)) return true;
    for (const auto& e : m_pendingAdds)
        if (!e.removed && e.delegate == delegate) return true;
    return false;
}

void KeypadDispatcher::dispatchBackKey() {
    if (m_dispatching || replacementPending()) return;
    m_dispatching = true;
    std::vector<Entry> snapshot = m_entries;
    for (auto& e : snapshot)
        if (!e.removed && m_live.count(e.delegate)) e.delegate->keyBackClicked();
    m_dispatching = false;
    compact();
    std::vector<Entry> adds;
    adds.swap(m_pendingAdds);
    for (auto& e : adds)
        if (!e.removed) addDelegate(e.delegate, e.owner.get());
}

} // namespace engine
