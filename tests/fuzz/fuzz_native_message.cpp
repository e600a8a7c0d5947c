// Native messages from the Java side ({"calling_method_name": NAME,
// "calling_method_params": ...}): any text is parsed, logged and dispatched
// or dropped, and a handler gets whatever parameters came.

#include "FuzzSupport.h"

#include "engine/platform/NativeMessageRegistry.h"
#include "shell/NativeMessageBridge.h"

#include <jansson.h>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    // The game registers no handler; one here lets the fuzzer reach a dispatch.
    engine::NativeMessageRegistry::shared().registerHandler("fuzz", "fuzz", nullptr, [](json_t* args) {
        if (char* text = json_dumps(args, JSON_ENCODE_ANY)) std::free(text);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        NativeMessageBridge::NativeMessageEntry(std::nullopt); // a null Java string
        return 0;
    }
    NativeMessageBridge::NativeMessageEntry(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
