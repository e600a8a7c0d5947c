#pragma once

#include <jansson.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Called with the message's "calling_method_params" member (null when the
// message has none). The value is borrowed for the call only: json_incref it
// to keep it.
using NativeMessageCallback = std::function<void(json_t* args)>;

struct NativeMessageHandler {
    std::string name;
    std::string group;
    // The node the handler acts on; not retained. Whoever registers a target
    // unregisters it before the target goes.
    Ref* target = nullptr;
    NativeMessageCallback callback;
};

// What dispatchJson() made of a message, so the entry point can log it.
enum class NativeMessageResult {
    ParseError,   // not JSON at all
    NotObject,    // JSON, but the root is no object
    NoMethodName, // "calling_method_name" missing or not a string
    NoHandler,    // no handler bears that name
    Dispatched,   // the first handler of that name was called
};
const char* nativeMessageResultName(NativeMessageResult result);

struct NativeMessageDetails {
    // ParseError: jansson's line and message.
    int errorLine = 0;
    std::string errorText;
    // The message's name whenever it had a string one.
    std::string methodName;
    // Whether the root object has a "calling_method_name" member at all, of
    // any type.
    bool hasMethodNameMember = false;
};

// The handlers of messages that come in as JSON text from the Java part
// (`{"calling_method_name": NAME, "calling_method_params": ...}`).
class NativeMessageRegistry {
public:
    static NativeMessageRegistry& shared();

    // False (and a log line) for an empty name or callback. Several handlers
    // may bear one name; the first registered gets the messages.
    bool registerHandler(std::string name, std::string group, Ref* target, NativeMessageCallback callback);
    // Removes every handler of `target`; returns how many went.
    std::size_t unregisterTarget(const Ref* target);
    // The first handler of that name, or null. The pointer is good until the
    // registry changes.
    const NativeMessageHandler* find(const std::string& name) const;
    std::size_t size() const { return m_handlers.size(); }
    void clear() { m_handlers.clear(); }

    // Parses `text` with jansson and calls the handler its name picks.
    // Logs nothing (the entry point does, never with the text as a format);
    // every parsed value is released before it returns, on every path.
    NativeMessageResult dispatchJson(const std::string& text, NativeMessageDetails* details = nullptr);
    // The same for a message parsed already; `root` is borrowed, never null.
    NativeMessageResult dispatchParsed(json_t* root, NativeMessageDetails* details = nullptr);

private:
    std::vector<NativeMessageHandler> m_handlers;
};

// dispatchJson() on the shared registry.
NativeMessageResult dispatchNativeMessage(const std::string& text, NativeMessageDetails* details = nullptr);

} // namespace engine
