#include "shell/NativeMessageBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/NativeMessageRegistry.h"

#include <jansson.h>

#include <cstdio>
#include <memory>

namespace {

constexpr const char* kMethodNameKey = "calling_method_name";

// Whether the parsed message carries a "calling_method_name" member at all
// (of any type). A message without one is an ordinary message that names no
// handler; only a name of the wrong type is worth a line.
bool hasMethodNameMember(const std::string& json) {
    json_error_t error;
    std::unique_ptr<json_t, decltype(&json_decref)> root(json_loadb(json.data(), json.size(), JSON_DECODE_ANY, &error),
                                                         &json_decref);
    return root && json_is_object(root.get()) && json_object_get(root.get(), kMethodNameKey) != nullptr;
}

} // namespace

void NativeMessageBridge::NativeMessageEntry(const std::optional<std::string>& json) {
    if (!json) {
        engine::log("Native message ignored: no text");
        return;
    }
    // The registry parses with jansson, releases every parsed value on every
    // path and calls the first handler of the message's name, if any.
    engine::NativeMessageDetails details;
    const engine::NativeMessageResult result = engine::dispatchNativeMessage(*json, &details);
    if (result == engine::NativeMessageResult::ParseError) {
        std::fprintf(stderr, "error: on line %d: %s\n", details.errorLine, details.errorText.c_str());
        return;
    }
    // The raw text is data: it goes to the log as it is, never as a format.
    engine::platformLog(engine::LogPriority::Debug, logTag, *json);
    switch (result) {
    case engine::NativeMessageResult::NotObject:
        engine::log("Native message ignored: the JSON root is not an object");
        break;
    case engine::NativeMessageResult::NoMethodName:
        if (hasMethodNameMember(*json)) engine::log("Native message ignored: no string \"calling_method_name\"");
        break;
    case engine::NativeMessageResult::NoHandler:
    case engine::NativeMessageResult::Dispatched:
    case engine::NativeMessageResult::ParseError:
        break;
    }
}
