/*
 * Instant actions that hold a callable and invoke it from update, differing in whether the call
 * receives nothing, the node or a stored object. The init methods store the callable, and update
 * invokes it without checking it again.
 */
#include "engine/actions/CallActions.h"

#include "engine/base/Log.h"

namespace engine {

void logMissingTarget(const char* actionName) {
    log("%s: no target or method; nothing will be called", actionName);
}

// Each call keeps the action alive while it runs: the call may stop it, which
// can drop the last other reference.

CallFunc* CallFunc::create(std::function<void()> function) {
    return createObject<CallFunc>(std::move(function));
}

// An empty function is refused here because invoking one in update would throw
// std::bad_function_call.
bool CallFunc::init(std::function<void()> function) {
    if (!function) {
        logText("CallFunc: empty function");
        return false;
    }
    m_function = std::move(function);
    return true;
}

void CallFunc::update(float) {
    RefPtr<Action> self(this);
    m_function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createObject<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    if (!function) {
        logText("CallFuncN: empty function");
        return false;
    }
    m_function = std::move(function);
    return true;
}

void CallFuncN::update(float) {
    RefPtr<Action> self(this);
    m_function(target());
}

void CallFuncND::update(float) {
    RefPtr<Action> self(this);
    call(target());
}

// The call has captured the object as a raw pointer, so m_object is what keeps it alive until the
// call. A null object is accepted and reaches the method as null.
bool CallFuncO::init(Ref* object, std::function<void()> call) {
    m_object.reset(object);
    m_call = std::move(call);
    return true;
}

void CallFuncO::update(float) {
    RefPtr<Action> self(this);
    m_call();
}

} // namespace engine
