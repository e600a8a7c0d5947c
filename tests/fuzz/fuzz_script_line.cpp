// The headless runner's script lines, as a program driving it through a
// pipe may send them: split into words, the rest of a line, quoted texts and
// the numbers its arguments are read as.

#include "FuzzSupport.h"

#include "engine/base/EventSink.h"
#include "engine/host/HostServices.h"
#include "hosts/sim/ScriptLine.h"

#include <algorithm>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool trimmed(const std::string& text) {
    return text.empty() || (!isBlank(text.front()) && !isBlank(text.back()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptLine line(text);
    if (!line.isBlank()) {
        for (std::size_t i = 0; i <= line.argumentCount(); ++i) {
            const std::string& word = i == 0 ? line.command() : line.argument(i - 1);
            FUZZ_CHECK("words-have-no-blanks", !word.empty() && std::none_of(word.begin(), word.end(), isBlank),
                       "word " + engine::quoted(word));
            (void)engine::host::parseNumber(word);
            (void)engine::host::parseInteger(word);
            (void)engine::host::parseBool(word);
        }
        for (std::size_t words = 0; words <= line.argumentCount() + 2; ++words) {
            std::string rest = line.restAfter(words);
            FUZZ_CHECK("rest-is-trimmed", trimmed(rest), "rest " + engine::quoted(rest));
            (void)unquote(rest);
        }
    }
    // What `store` lists, `store-set` reads back.
    std::optional<std::string> back = unquote(engine::quoted(text));
    FUZZ_CHECK("quoted-text-reads-back", back && *back == text, "text " + engine::quoted(text));
    return 0;
}
