#pragma once

#include "engine/actions/Action.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace engine {

class Node;

// Call actions are instants: the call happens once, at the first update after
// the action starts (in a sequence: when the sequence reaches it). Targets of
// member calls are not retained; a node's cleanup stops its actions before it
// goes, so the call never reaches a dead target. A call may stop the running
// actions, start new ones or replace the scene.

// Logs a member call created without a target or method (create returns null).
void logMissingTarget(const char* actionName);

// Calls a member function without arguments, or any function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    template <class T, class U> static CallFunc* create(T* target, void (U::*method)()) {
        static_assert(std::is_convertible_v<T*, U*>, "the method must belong to the target's class");
        if (!target || !method) {
            logMissingTarget("CallFunc");
            return nullptr;
        }
        U* object = target;
        return create([object, method] { (object->*method)(); });
    }
    bool init(std::function<void()> function);
    void update(float progress) override;

private:
    std::function<void()> m_function;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    template <class T, class U> static CallFuncN* create(T* target, void (U::*method)(Node*)) {
        static_assert(std::is_convertible_v<T*, U*>, "the method must belong to the target's class");
        if (!target || !method) {
            logMissingTarget("CallFuncN");
            return nullptr;
        }
        U* object = target;
        return create([object, method](Node* node) { (object->*method)(node); });
    }
    bool init(std::function<void(Node*)> function);
    void update(float progress) override;

private:
    std::function<void(Node*)> m_function;
};

// Calls a member function with the node the action runs on and a small value
// carried by value inside the action (an int, a float, an enum, a small plain
// struct: no pointer to heap data the call would have to free).
class CallFuncND : public ActionInstant {
public:
    static constexpr std::size_t kMaxValueBytes = 16;

    template <class T, class U, class V, class W>
    static CallFuncND* create(T* target, void (U::*method)(Node*, V), W value);

    void update(float progress) override;

protected:
    virtual void call(Node* node) = 0;
};

// The typed body of a CallFuncND (made by CallFuncND::create).
template <class U, class V> class CallFuncNDWith final : public CallFuncND {
public:
    using Value = std::remove_cvref_t<V>;
    bool init(U* object, void (U::*method)(Node*, V), Value value) {
        m_object = object;
        m_method = method;
        m_value = value;
        return true;
    }

protected:
    void call(Node* node) override { (m_object->*m_method)(node, m_value); }

private:
    U* m_object = nullptr; // not retained
    void (U::*m_method)(Node*, V) = nullptr;
    Value m_value{};
};

template <class T, class U, class V, class W>
CallFuncND* CallFuncND::create(T* target, void (U::*method)(Node*, V), W value) {
    using Value = std::remove_cvref_t<V>;
    static_assert(std::is_convertible_v<T*, U*>, "the method must belong to the target's class");
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) <= kMaxValueBytes,
                  "CallFuncND carries a small plain value; keep larger data in the target");
    static_assert(std::is_convertible_v<W, Value>, "the value must convert to the method's argument");
    if (!target || !method) {
        logMissingTarget("CallFuncND");
        return nullptr;
    }
    U* object = target;
    return createObject<CallFuncNDWith<U, V>>(object, method, static_cast<Value>(value));
}

// Calls a member function with an object, which the action retains while it
// lives (the target itself is not retained).
class CallFuncO : public ActionInstant {
public:
    template <class T, class U, class O, class P>
    static CallFuncO* create(T* target, void (U::*method)(O*), P* object) {
        static_assert(std::is_convertible_v<T*, U*>, "the method must belong to the target's class");
        static_assert(std::is_base_of_v<Ref, O>, "the object must be a reference-counted object");
        static_assert(std::is_convertible_v<P*, O*>, "the object must convert to the method's argument");
        if (!target || !method) {
            logMissingTarget("CallFuncO");
            return nullptr;
        }
        U* self = target;
        O* argument = object;
        return createObject<CallFuncO>(argument, [self, method, argument] { (self->*method)(argument); });
    }
    bool init(Ref* object, std::function<void()> call);
    void update(float progress) override;
    Ref* object() const { return m_object.get(); }

private:
    RefPtr<Ref> m_object;
    std::function<void()> m_call;
};

} // namespace engine
