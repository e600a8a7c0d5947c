#include "support/RunnerDump.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace runner {

namespace {

// Reads one line from left to right; any mismatch makes it fail for good.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_text(line), m_at(m_text.c_str()) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && *m_at == '\0'; }

    bool literal(const char* text) {
        const std::size_t n = std::strlen(text);
        if (m_ok && std::strncmp(m_at, text, n) == 0)
            m_at += n;
        else
            m_ok = false;
        return m_ok;
    }
    // The text up to the next space (at least one character).
    std::string word() {
        const char* end = m_at;
        while (m_ok && *end != '\0' && *end != ' ')
            ++end;
        if (end == m_at) m_ok = false;
        std::string out(m_at, end);
        m_at = end;
        return out;
    }
    // A number read by `convert` (a strto* function); the line fails where
    // there is none, it is out of range or it fails `fits`.
    template <typename Convert, typename Fits> auto scan(Convert convert, Fits fits) {
        using Value = decltype(convert(m_at, nullptr));
        if (!m_ok) return Value{};
        char* end = nullptr;
        errno = 0;
        const Value value = convert(m_at, &end);
        if (end == m_at || errno == ERANGE || !fits(value)) m_ok = false;
        m_at = end;
        return value;
    }
    float number() {
        return scan([](const char* at, char** end) { return std::strtof(at, end); },
                    [](float value) { return std::isfinite(value); });
    }
    int integer() {
        return static_cast<int>(scan([](const char* at, char** end) { return std::strtol(at, end, 10); },
                                     [](long value) { return value >= INT_MIN && value <= INT_MAX; }));
    }
    bool peek(char c) const { return m_ok && *m_at == c; }
    // A quoted text with \" \\ and \n escapes, without its quotes.
    std::string quoted() {
        std::string out;
        if (!literal("\"")) return out;
        for (; *m_at != '\0' && *m_at != '"'; ++m_at) {
            if (*m_at != '\\') {
                out += *m_at;
                continue;
            }
            ++m_at;
            if (*m_at == 'n')
                out += '\n';
            else if (*m_at == '"' || *m_at == '\\')
                out += *m_at;
            else
                m_ok = false;
            if (*m_at == '\0') break;
        }
        literal("\"");
        return out;
    }

private:
    std::string m_text;
    const char* m_at;
    bool m_ok = true;
};

} // namespace

std::optional<DumpNode> parseDumpLine(std::string_view line) {
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ')
        ++indent;
    if (indent % 2 != 0) return std::nullopt;
    LineReader in(line.substr(indent));
    DumpNode node;
    node.depth = static_cast<int>(indent / 2);
    node.type = in.word();
    in.literal(" tag=");
    node.tag = in.integer();
    in.literal(" pos=(");
    node.x = in.number();
    in.literal(",");
    node.y = in.number();
    in.literal(") scale=");
    if (in.peek('(')) {
        in.literal("(");
        node.scaleX = in.number();
        in.literal(",");
        node.scaleY = in.number();
        in.literal(")");
    } else {
        node.scaleX = node.scaleY = in.number();
    }
    in.literal(" rot=");
    node.rotation = in.number();
    in.literal(" z=");
    node.z = in.integer();
    in.literal(" visible=");
    const std::string visible = in.word();
    node.visible = visible == "true";
    in.literal(" opacity=");
    node.opacity = in.integer();
    in.literal(" ");
    if (in.peek('"')) {
        node.content = in.quoted();
        in.literal(" ");
    }
    in.literal("actions=");
    node.actions = in.integer();
    if (!in.atEnd() || (visible != "true" && visible != "false")) return std::nullopt;
    return node;
}

namespace {

template <typename EachLine> Dump parseLines(EachLine&& forEachLine) {
    Dump nodes;
    std::vector<int> chain; // the last node at each depth
    forEachLine([&](std::string_view line) {
        std::optional<DumpNode> node = parseDumpLine(line);
        if (!node || static_cast<std::size_t>(node->depth) > chain.size()) return;
        chain.resize(static_cast<std::size_t>(node->depth));
        node->parent = chain.empty() ? -1 : chain.back();
        node->screenX = node->x;
        node->screenY = node->y;
        if (node->parent >= 0) {
            node->screenX += nodes[static_cast<std::size_t>(node->parent)].screenX;
            node->screenY += nodes[static_cast<std::size_t>(node->parent)].screenY;
        }
        chain.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(std::move(*node));
    });
    return nodes;
}

} // namespace

Dump parseDump(const std::vector<std::string>& lines) {
    return parseLines([&](auto&& take) {
        for (const std::string& line : lines)
            take(line);
    });
}

Dump parseDump(std::string_view text) {
    return parseLines([&](auto&& take) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            take(text.substr(start, end - start));
            start = end + 1;
        }
    });
}

const DumpNode* findNode(const Dump& nodes, const std::function<bool(const DumpNode&)>& match) {
    for (const DumpNode& node : nodes)
        if (match(node)) return &node;
    return nullptr;
}

const DumpNode* withImage(const Dump& nodes, std::string_view image) {
    for (const DumpNode& node : nodes)
        if (node.content == image) return &node;
    return nullptr;
}

std::vector<const DumpNode*> allWithImage(const Dump& nodes, std::string_view image, std::optional<int> z) {
    std::vector<const DumpNode*> out;
    for (const DumpNode& node : nodes)
        if (node.content == image && (!z || node.z == *z)) out.push_back(&node);
    return out;
}

const DumpNode* withTag(const Dump& nodes, std::string_view type, int tag) {
    for (const DumpNode& node : nodes)
        if (node.type == type && node.tag == tag) return &node;
    return nullptr;
}

bool shown(const Dump& nodes, const DumpNode& node) {
    for (const DumpNode* at = &node;; at = &nodes[static_cast<std::size_t>(at->parent)]) {
        if (!at->visible) return false;
        if (at->parent < 0) return true;
    }
}

std::optional<int> imageNumber(std::string_view content, std::string_view before, std::string_view after) {
    if (content.size() <= before.size() + after.size() || content.substr(0, before.size()) != before ||
        content.substr(content.size() - after.size()) != after)
        return std::nullopt;
    const std::string_view digits = content.substr(before.size(), content.size() - before.size() - after.size());
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return std::stoi(std::string(digits));
}

std::string point(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g", x, y);
    return text;
}

std::string tapAt(const DumpNode& node) {
    return "tap " + point(node.screenX, node.screenY);
}

} // namespace runner
