#pragma once

#include <optional>
#include <string>

// The native end of the native-message bridge: JSON messages from the Java
// part, {"calling_method_name": NAME, "calling_method_params": ...}, go to the
// handler registered under NAME in engine::NativeMessageRegistry. The game
// registers none, so a message is parsed, logged and dispatched nowhere.
class NativeMessageBridge {
public:
    // The platform-log tag of the bridge's lines.
    static constexpr const char* logTag = "NativeMessageBridge";

    // One message from Java. Unparsable text prints "error: on line %d: %s"
    // (jansson's line and text) to standard error and goes no further. Parsed
    // text is written to the platform log (as data, never as a format), then
    // dispatched; a null text, a root that is no object or a name that is no
    // string is logged and dispatches nothing; a message with no name at all
    // leaves only its raw-text line. Every parsed value is released.
    static void NativeMessageEntry(const std::optional<std::string>& json);
};
