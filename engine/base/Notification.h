#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Name-based notifications: post(name, object) calls every observer of that
// name in the order they were added. An observer added during a post first
// hears the next post; one removed during a post is not called by it any more
// (its owner may be going away).
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& shared();

    // `owner` identifies the observer for removal; it is not retained.
    void addObserver(const void* owner, const std::string& name, Handler handler);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Emits the event line "notification NAME" and then calls the observers.
    void post(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* owner;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    std::vector<Observer> m_observers;
};

} // namespace engine
