#pragma once

#include "engine/platform/JavaBridge.h"

namespace engine {

// The real bridge: calls through the JNI layer on the calling thread, with the
// VM handed over at library load. String arguments become Java strings that
// are deleted right after the call; a Java exception thrown by the method is
// logged and cleared.
class JniJavaBridge final : public JavaBridge {
public:
    bool callStatic(const JavaCall& call) override;
};

} // namespace engine
