#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One argument of an outbound Java call. A string becomes a java.lang.String
// that lives only for the call. Write float literals with `f` (0.5f): a
// double matches no alternative.
using JavaArg = std::variant<bool, int, float, std::string>;

// A call from the library out to a static method of the Java part.
struct JavaCall {
    enum ReturnKind { Void, Object };

    JavaCall() = default;
    // Brace-friendly: {role, classPath, method, signature[, args[, returns]]}.
    JavaCall(std::string role, std::string classPath, std::string method, std::string signature,
             std::vector<JavaArg> args = {}, ReturnKind returns = Void)
        : role(std::move(role)), classPath(std::move(classPath)), method(std::move(method)),
          signature(std::move(signature)), args(std::move(args)), returns(returns) {}

    // Which Java class this is, in the caller's own short terms (say
    // "analytics"); shown in the event log.
    std::string role;
    // Slashes: "org/example/Foo".
    std::string classPath;
    std::string method;
    // JNI signature, e.g. "(Ljava/lang/String;)V".
    std::string signature;
    std::vector<JavaArg> args;
    // How the method is called; an object result is always dropped.
    ReturnKind returns = Void;
};

// Checks that the arguments and the return kind fit the signature: bool to
// Z, int to I, float to F, string to Ljava/lang/String; (or Object or
// CharSequence); Void to V, Object to a class or array type. On a mismatch
// `problem` (when given) says why.
bool javaCallFitsSignature(const JavaCall& call, std::string* problem = nullptr);

// Where the library's calls to the Java part go.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // Looks the static method up and calls it on the calling thread. False
    // when the method was not found (the call was then not made), the call
    // doesn't fit its signature or a string argument can't be made (both
    // logged; not made either).
    virtual bool callStatic(const JavaCall& call) = 0;
};

// The process-wide bridge, chosen by the host. Null installs a fresh
// RecordingJavaBridge, which is also the bridge before any host sets one.
void setJavaBridge(std::shared_ptr<JavaBridge> bridge);
JavaBridge& javaBridge();

} // namespace engine
