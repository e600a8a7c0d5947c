/*
 * Checks an outbound Java call against its JNI signature and holds the process-wide bridge such
 * calls go through. javaCallFitsSignature parses the signature into parameter and result types,
 * then matches the call's arguments and return kind against them. The parsed pieces are views into
 * the signature text, so they are good only while that text lives.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/platform/JavaBridgeRecording.h"

#include <optional>
#include <string_view>

namespace engine {

namespace {

// Reads one field type ("I", "Ljava/lang/String;", "[[F" ...) at `pos`.
std::optional<std::string_view> readFieldType(std::string_view signature, std::size_t& pos) {
    const std::size_t start = pos;
    // Array brackets belong to the type: for "[[F" pos moves from 0 to 2, the F is then taken, and
    // all three characters come back. Brackets with nothing after them are malformed.
    while (pos < signature.size() && signature[pos] == '[')
        ++pos;
    if (pos >= signature.size()) return std::nullopt;
    const char kind = signature[pos];
    if (kind == 'L') {
        const std::size_t end = signature.find(';', pos);
        // A class type needs its closing semicolon and at least one character of name, so "L;" is
        // refused.
        if (end == std::string_view::npos || end == pos + 1) return std::nullopt;
        pos = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(kind) != std::string_view::npos) {
        ++pos;
    } else {
        return std::nullopt;
    }
    return signature.substr(start, pos - start);
}

struct MethodSignature {
    std::vector<std::string_view> parameters;
    std::string_view result;
};

std::optional<MethodSignature> parseSignature(std::string_view signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    MethodSignature parsed;
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        auto type = readFieldType(signature, pos);
        if (!type) return std::nullopt;
        parsed.parameters.push_back(*type);
    }
    if (pos >= signature.size()) return std::nullopt;
    ++pos;
    // V is accepted only here, as the very last character. readFieldType doesn't know it, so
    // "(V)V" and "()[V" are both malformed.
    if (pos + 1 == signature.size() && signature[pos] == 'V') {
        parsed.result = signature.substr(pos);
        return parsed;
    }
    auto result = readFieldType(signature, pos);
    // Text left over after the result type, as in "()II", makes the whole signature malformed.
    if (!result || pos != signature.size()) return std::nullopt;
    parsed.result = *result;
    return parsed;
}

// The case numbers follow the order of the alternatives in JavaArg (bool, int, float, string);
// reordering the variant means changing them here too.
bool argFits(const JavaArg& arg, std::string_view type) {
    switch (arg.index()) {
    case 0:
        return type == "Z";
    case 1:
        return type == "I";
    case 2:
        return type == "F";
    default:
        return type == "Ljava/lang/String;" || type == "Ljava/lang/Object;" || type == "Ljava/lang/CharSequence;";
    }
}

std::shared_ptr<JavaBridge>& bridgeSlot() {
    static std::shared_ptr<JavaBridge> bridge = std::make_shared<RecordingJavaBridge>();
    return bridge;
}

} // namespace

bool javaCallFitsSignature(const JavaCall& call, std::string* problem) {
    auto fail = [problem](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    auto parsed = parseSignature(call.signature);
    if (!parsed) return fail("malformed signature");
    if (parsed->parameters.size() != call.args.size())
        return fail("the signature takes " + std::to_string(parsed->parameters.size()) + " arguments, the call has " +
                    std::to_string(call.args.size()));
    for (std::size_t i = 0; i < call.args.size(); ++i)
        if (!argFits(call.args[i], parsed->parameters[i]))
            return fail("argument " + std::to_string(i + 1) + " doesn't fit " + std::string(parsed->parameters[i]));
    const bool returnsVoid = parsed->result == "V";
    // A parsed result is never empty, so reading its first character is in bounds.
    const bool returnsObject = parsed->result[0] == 'L' || parsed->result[0] == '[';
    if (call.returns == JavaCall::Void && !returnsVoid) return fail("a void call of a method that returns a value");
    if (call.returns == JavaCall::Object && !returnsObject)
        return fail("an object call of a method that returns no object");
    return true;
}

void setJavaBridge(std::shared_ptr<JavaBridge> bridge) {
    // The slot is never left null, which is what lets javaBridge() dereference it unchecked.
    // Replacing the bridge drops the slot's ownership of the old one, so a reference taken earlier
    // from javaBridge() lasts only while someone else owns that bridge.
    bridgeSlot() = bridge ? std::move(bridge) : std::make_shared<RecordingJavaBridge>();
}

JavaBridge& javaBridge() {
    return *bridgeSlot();
}

} // namespace engine
