#include "shell/NativeMessageBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/NativeMessageRegistry.h"

#include <jansson.h>

#include <cstdio>
#include <memory>

namespace {

struct JsonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};

} // namespace

void NativeMessageBridge::NativeMessageEntry(const std::optional<std::string>& json) {
    if (!json) {
        engine::log("Native message ignored: no text");
        return;
    }
    // Parsed once, here; any root is accepted, so that a scalar reads as "not
    // an object" rather than as unparsable text. Released on every path.
    json_error_t error;
    const std::unique_ptr<json_t, JsonRelease> root(json_loadb(json->data(), json->size(), JSON_DECODE_ANY, &error));
    if (!root) {
        std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
        return;
    }
    // The raw text is data: it goes to the log as it is, never as a format,
    // and before any handler runs.
    engine::platformLog(engine::LogPriority::Debug, logTag, *json);

    // The registry calls the first handler of the message's name, if any.
    engine::NativeMessageDetails details;
    switch (engine::NativeMessageRegistry::shared().dispatchParsed(root.get(), &details)) {
    case engine::NativeMessageResult::NotObject:
        engine::log("Native message ignored: the JSON root is not an object");
        break;
    case engine::NativeMessageResult::NoMethodName:
        // A message without a name at all is an ordinary one that names no
        // handler; only a name of the wrong type is worth a line.
        if (details.hasMethodNameMember) engine::log("Native message ignored: no string \"calling_method_name\"");
        break;
    case engine::NativeMessageResult::NoHandler:
    case engine::NativeMessageResult::Dispatched:
    case engine::NativeMessageResult::ParseError:
        break;
    }
}
