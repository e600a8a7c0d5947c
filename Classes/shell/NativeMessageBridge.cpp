#include "shell/NativeMessageBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/NativeMessageRegistry.h"

#include <cstdio>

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
        engine::log("Native message ignored: no string \"calling_method_name\"");
        break;
    case engine::NativeMessageResult::NoHandler:
    case engine::NativeMessageResult::Dispatched:
    case engine::NativeMessageResult::ParseError:
        break;
    }
}
