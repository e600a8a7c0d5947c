/*
 * Routes JSON messages to handlers by the method name they carry. dispatchJson parses the text and
 * owns the resulting tree, then passes it to dispatchParsed, which checks its shape, finds the
 * handler and calls it with the borrowed parameters. Handlers sit in a vector in registration
 * order, and any change to it may invalidate pointers from find(). The table has no lock, so
 * callers must order their accesses.
 */
#include "engine/platform/NativeMessageRegistry.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// Lets unique_ptr drop the one reference the parser hands over.
struct JsonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};
using JsonPtr = std::unique_ptr<json_t, JsonRelease>;

constexpr const char* kNameKey = "calling_method_name";
constexpr const char* kParamsKey = "calling_method_params";

} // namespace

const char* nativeMessageResultName(NativeMessageResult result) {
    switch (result) {
    case NativeMessageResult::ParseError:
        return "parse-error";
    case NativeMessageResult::NotObject:
        return "not-object";
    case NativeMessageResult::NoMethodName:
        return "no-method-name";
    case NativeMessageResult::NoHandler:
        return "no-handler";
    case NativeMessageResult::Dispatched:
        return "dispatched";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "?";
}

NativeMessageRegistry& NativeMessageRegistry::shared() {
    static NativeMessageRegistry registry;
    return registry;
}

bool NativeMessageRegistry::registerHandler(std::string name, std::string group, Ref* target,
                                            NativeMessageCallback callback) {
    if (name.empty() || !callback) {
        log("Native message handler not registered: %s", name.empty() ? "no name" : "no callback");
        return false;
    }
    // Appended without looking for duplicates: a second handler of the same name is kept but gets
    // messages only once the earlier one is removed.
    m_handlers.push_back({std::move(name), std::move(group), target, std::move(callback)});
    return true;
}

std::size_t NativeMessageRegistry::unregisterTarget(const Ref* target) {
    const std::size_t before = m_handlers.size();
    // Matches by address alone and never dereferences the target. A null target removes all the
    // handlers registered without one.
    std::erase_if(m_handlers, [target](const NativeMessageHandler& handler) { return handler.target == target; });
    return before - m_handlers.size();
}

const NativeMessageHandler* NativeMessageRegistry::find(const std::string& name) const {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [&name](const NativeMessageHandler& handler) { return handler.name == name; });
    return it == m_handlers.end() ? nullptr : &*it;
}

NativeMessageResult NativeMessageRegistry::dispatchJson(const std::string& text, NativeMessageDetails* details) {
    NativeMessageDetails scratch;
    NativeMessageDetails& out = details ? *details : scratch;
    // Cleared up front, so a details struct used for several messages carries nothing over from
    // the last one.
    out = {};

    json_error_t error;
    // Any root is accepted by the parser, so that a scalar reads as "not an
    // object" rather than as unparsable text.
    JsonPtr root(json_loadb(text.data(), text.size(), JSON_DECODE_ANY, &error));
    if (!root) {
        out.errorLine = error.line;
        out.errorText = error.text;
        return NativeMessageResult::ParseError;
    }
    // The root stays owned here until the handler has returned, which keeps the borrowed
    // parameters alive during the call.
    return dispatchParsed(root.get(), &out);
}

NativeMessageResult NativeMessageRegistry::dispatchParsed(json_t* root, NativeMessageDetails* details) {
    NativeMessageDetails scratch;
    NativeMessageDetails& out = details ? *details : scratch;
    out = {};

    if (!json_is_object(root)) return NativeMessageResult::NotObject;
    json_t* name = json_object_get(root, kNameKey);
    // Set before the type check, so the caller can tell a missing name from one of the wrong type:
    // {"calling_method_name": 5} gives NoMethodName with this true.
    out.hasMethodNameMember = name != nullptr;
    if (!json_is_string(name)) return NativeMessageResult::NoMethodName;
    // Copied by length rather than up to the first NUL, and before the handler search, so a
    // NoHandler result still tells which name was asked for.
    out.methodName.assign(json_string_value(name), json_string_length(name));

    const NativeMessageHandler* handler = find(out.methodName);
    if (!handler) return NativeMessageResult::NoHandler;
    // A copy: the handler may change the registry while it runs.
    NativeMessageCallback callback = handler->callback;
    // Dispatched says only that the handler was called; missing parameters reach it as null and
    // are not an error here.
    callback(json_object_get(root, kParamsKey));
    return NativeMessageResult::Dispatched;
}

NativeMessageResult dispatchNativeMessage(const std::string& text, NativeMessageDetails* details) {
    return NativeMessageRegistry::shared().dispatchJson(text, details);
}

} // namespace engine
