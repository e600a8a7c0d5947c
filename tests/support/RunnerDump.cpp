#include "support/RunnerDump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <tuple>
#include <utility>

namespace runner {

namespace {

// Reads one line from left to right; any mismatch makes it fail for good.
// The numbers are read as the runner writes them (no leading spaces or
// plus signs); one out of a float's range, or too small to be held at full
// precision, fails the line.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_at(line.data()), m_end(line.data() + line.size()) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && m_at == m_end; }

    bool literal(std::string_view text) {
        if (m_ok && static_cast<std::size_t>(m_end - m_at) >= text.size() &&
            std::memcmp(m_at, text.data(), text.size()) == 0)
            m_at += text.size();
        else
            m_ok = false;
        return m_ok;
    }
    // The text up to the next space (at least one character).
    std::string word() {
        const char* end = m_at;
        while (m_ok && end != m_end && *end != ' ')
            ++end;
        if (end == m_at) m_ok = false;
        std::string out(m_at, end);
        m_at = end;
        return out;
    }
    float number() { return floatValue(false); }
    // A position may be any float, "nan" and "inf" too: the dump shows
    // whatever the game left there, and random play names it.
    float position() { return floatValue(true); }
    int integer() {
        int value = 0;
        if (!m_ok) return value;
        if (shortInteger(value)) return value;
        const auto [end, ec] = std::from_chars(m_at, m_end, value);
        if (ec != std::errc()) m_ok = false;
        m_at = end;
        return value;
    }
    // Takes `text` when the line goes on with it; else leaves the line as it was.
    bool skip(std::string_view text) {
        if (!m_ok || static_cast<std::size_t>(m_end - m_at) < text.size() ||
            std::memcmp(m_at, text.data(), text.size()) != 0)
            return false;
        m_at += text.size();
        return true;
    }
    bool peek(char c) const { return m_ok && m_at != m_end && *m_at == c; }
    // A quoted text with \" \\ and \n escapes, without its quotes.
    std::string quoted() {
        std::string out;
        if (!literal("\"")) return out;
        const char* run = m_at; // the characters since the last escape
        for (; m_at != m_end && *m_at != '"'; ++m_at) {
            if (*m_at != '\\') continue;
            out.append(run, m_at);
            if (++m_at == m_end) {
                m_ok = false;
                break;
            }
            if (*m_at == 'n')
                out += '\n';
            else if (*m_at == '"' || *m_at == '\\')
                out += *m_at;
            else
                m_ok = false;
            run = m_at + 1;
        }
        if (m_ok) out.append(run, m_at);
        literal("\"");
        return out;
    }

private:
    float floatValue(bool nonFiniteToo) {
        float value = 0;
        if (!m_ok) return value;
        if (shortDecimal(value)) return value;
        const auto [end, ec] = std::from_chars(m_at, m_end, value);
        if (ec != std::errc() || std::fpclassify(value) == FP_SUBNORMAL || (!nonFiniteToo && !std::isfinite(value)))
            m_ok = false;
        m_at = end;
        return value;
    }

    // Most numbers of a dump are short: "-12", "0.65", "565.5". One of at
    // most seven digits, without an exponent, is its digits over a power of
    // ten, both exact as floats; their quotient in double precision, rounded
    // to a float, is the nearest float, as from_chars gives. Anything else
    // (and whatever comes after the digits that would go on with a number)
    // is left to from_chars: false, nothing taken.
    bool shortDecimal(float& value) {
        static constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
        const char* at = m_at;
        const bool negative = at != m_end && *at == '-';
        at += negative;
        uint64_t digits = 0; // wraps harmlessly past seven digits, which are refused
        int count = 0;
        int fractionDigits = 0;
        for (; at != m_end && *at >= '0' && *at <= '9'; ++at, ++count)
            digits = digits * 10 + (*at - '0');
        if (count == 0) return false;
        if (at != m_end && *at == '.') {
            ++at;
            for (; at != m_end && *at >= '0' && *at <= '9'; ++at, ++fractionDigits)
                digits = digits * 10 + (*at - '0');
            if (fractionDigits == 0) return false;
            count += fractionDigits;
        }
        if (count > 7 || fractionDigits > 7 || (at != m_end && (*at == 'e' || *at == 'E' || *at == '.'))) return false;
        const float magnitude = static_cast<float>(static_cast<double>(digits) / kPowersOfTen[fractionDigits]);
        value = negative ? -magnitude : magnitude;
        m_at = at;
        return true;
    }

    // An int of at most nine digits, which can't overflow; longer ones are
    // left to from_chars.
    bool shortInteger(int& value) {
        const char* at = m_at;
        const bool negative = at != m_end && *at == '-';
        at += negative;
        int64_t digits = 0; // ten digits at most, which it holds
        int count = 0;
        for (; at != m_end && *at >= '0' && *at <= '9' && count < 10; ++at, ++count)
            digits = digits * 10 + (*at - '0');
        if (count == 0 || count > 9) return false;
        value = static_cast<int>(negative ? -digits : digits);
        m_at = at;
        return true;
    }

    const char* m_at;
    const char* m_end;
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
    node.x = in.position();
    in.literal(",");
    node.y = in.position();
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
    node.visible = in.skip("true") || !in.literal("false");
    in.literal(" opacity=");
    node.opacity = in.integer();
    in.literal(" ");
    if (in.peek('"')) {
        node.content = in.quoted();
        in.literal(" ");
    }
    in.literal("actions=");
    node.actions = in.integer();
    if (in.peek(' ')) {
        in.literal(" ");
        node.state = in.word();
    }
    if (!in.atEnd()) return std::nullopt;
    return node;
}

namespace {

// The engine's 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // `other` first, then this.
    Affine concat(const Affine& o) const {
        // With this scaling by 2 and moving x by 10, and `o` moving x by 5, tx becomes 2 * 5 + 10
        // = 20: the inner move is scaled too.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    std::pair<float, float> apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
};

// How a node of a dumped type sits in its parent: anchor (0-1), size, and
// whether its position places its bottom-left corner.
struct Shape {
    float anchorX = 0.5f, anchorY = 0.5f;
    float width = 0, height = 0;
    bool placesCorner = false;
};

// The order of the tests matters. Labels and particle systems go before the content test, since
// their content is no image name to look up. Items and sprites without content keep size 0 and so
// count as a point, instead of falling through to the full design size at the end.
Shape shapeOf(const DumpNode& node, const ImageSizes& sizes) {
    const std::string& type = node.type;
    if (type == "Node") return {0, 0};
    const bool isItem = type.rfind("MenuItem", 0) == 0;
    if (type == "Label" || type == "ParticleSystem" || ((isItem || type == "Sprite") && node.content.empty()))
        return {};
    if (!node.content.empty()) {
        const ImageSizes::Size size = sizes.sizeOf(node.content);
        return {0.5f, 0.5f, size.width, size.height};
    }
    // Scenes, layers, menus and the game's own layer classes fill the design.
    return {0.5f, 0.5f, kDesignWidth, kDesignHeight, true};
}

Affine nodeToParent(const DumpNode& node, const Shape& shape) {
    const float anchorInX = shape.anchorX * shape.width;
    const float anchorInY = shape.anchorY * shape.height;
    // Most nodes are not turned: cos 0 is 1 and sin 0 is 0 (of its sign) exactly.
    const double radians = static_cast<double>(node.rotation) * std::numbers::pi / 180.0;
    const float cosR = node.rotation == 0 ? 1.0f : static_cast<float>(std::cos(radians));
    const float sinR = node.rotation == 0 ? static_cast<float>(radians) : static_cast<float>(std::sin(radians));
    // Clockwise on the screen with y up.
    Affine t;
    t.a = cosR * node.scaleX;
    t.b = -sinR * node.scaleX;
    t.c = sinR * node.scaleY;
    t.d = cosR * node.scaleY;
    const float pivotX = shape.placesCorner ? node.x + anchorInX : node.x;
    const float pivotY = shape.placesCorner ? node.y + anchorInY : node.y;
    t.tx = pivotX - (t.a * anchorInX + t.c * anchorInY);
    t.ty = pivotY - (t.b * anchorInX + t.d * anchorInY);
    return t;
}

// What a dump line tells on its own: the node but for its place in the
// tree, and how it sits in its parent.
struct LineReading {
    DumpNode node;
    Shape shape;
    Affine local;
};

std::optional<LineReading> readLine(std::string_view line, const ImageSizes& sizes) {
    std::optional<DumpNode> node = parseDumpLine(line);
    if (!node) return std::nullopt;
    const Shape shape = shapeOf(*node, sizes);
    const Affine local = nodeToParent(*node, shape);
    return LineReading{std::move(*node), shape, local};
}

// The nodes of a dump, each placed under the last node one level up.
class TreeBuilder {
public:
    // `lines`: about how many lines there are, so the lists are made once.
    explicit TreeBuilder(std::size_t lines) {
        m_nodes.reserve(lines);
        m_toScreen.reserve(lines);
    }

    void add(const LineReading& reading) {
        if (static_cast<std::size_t>(reading.node.depth) > m_chain.size()) return;
        m_chain.resize(static_cast<std::size_t>(reading.node.depth));
        DumpNode& node = m_nodes.emplace_back(reading.node);
        node.parent = m_chain.empty() ? -1 : m_chain.back();
        const DumpNode* parent = node.parent < 0 ? nullptr : &m_nodes[static_cast<std::size_t>(node.parent)];
        const Shape& shape = reading.shape;
        const Affine world =
            parent ? m_toScreen[static_cast<std::size_t>(node.parent)].concat(reading.local) : reading.local;
        node.shown = (!parent || parent->shown) && node.visible && node.scaleX != 0 && node.scaleY != 0;
        std::tie(node.screenX, node.screenY) = world.apply(shape.anchorX * shape.width, shape.anchorY * shape.height);
        const std::pair<float, float> corners[] = {world.apply(0, 0), world.apply(shape.width, 0),
                                                   world.apply(0, shape.height),
                                                   world.apply(shape.width, shape.height)};
        node.box = {corners[0].first, corners[0].second, corners[0].first, corners[0].second};
        for (const auto& [x, y] : corners) {
            node.box.minX = std::min(node.box.minX, x);
            node.box.minY = std::min(node.box.minY, y);
            node.box.maxX = std::max(node.box.maxX, x);
            node.box.maxY = std::max(node.box.maxY, y);
        }
        m_chain.push_back(static_cast<int>(m_nodes.size() - 1));
        m_toScreen.push_back(world);
    }
    Dump take() { return std::move(m_nodes); }

private:
    Dump m_nodes;
    std::vector<Affine> m_toScreen; // each node's, by index
    std::vector<int> m_chain;       // the last node at each depth
};

// A node line is at least this long, so a text holds at most its size over
// this many lines.
constexpr std::size_t kShortestLine = 64;

// Each line of the text, without its '\n'.
template <typename Take> void forEachLine(std::string_view text, Take&& take) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        take(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

bool ImageSizes::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        Size size;
        // Reading up to the tab allows spaces in a name. A line without two numbers is skipped,
        // and a repeated name takes the later size.
        if (std::getline(words, name, '\t') && words >> size.width >> size.height) m_sizes[name] = size;
    }
    return true;
}

ImageSizes::Size ImageSizes::sizeOf(const std::string& name) const {
    auto found = m_sizes.find(name);
    if (found == m_sizes.end()) {
        const std::size_t slash = name.rfind('/');
        if (slash != std::string::npos) found = m_sizes.find(name.substr(slash + 1));
    }
    return found != m_sizes.end() ? found->second : Size{64, 64};
}

// The table is built once and shared. A failed load leaves it empty but usable, and the message is
// printed just that once.
const ImageSizes& ImageSizes::shipped() {
    static const ImageSizes table = [] {
        ImageSizes sizes;
        if (!sizes.load(GRUBBLESTOMPS_IMAGE_SIZES))
            std::fprintf(stderr, "can't read the image size table %s: every image counts as 64 x 64\n",
                         GRUBBLESTOMPS_IMAGE_SIZES);
        return sizes;
    }();
    return table;
}

Dump parseDump(const std::vector<std::string>& lines, const ImageSizes& sizes) {
    TreeBuilder tree(lines.size());
    for (const std::string& line : lines)
        if (const std::optional<LineReading> reading = readLine(line, sizes)) tree.add(*reading);
    return tree.take();
}

Dump parseDump(std::string_view text, const ImageSizes& sizes) {
    TreeBuilder tree(text.size() / kShortestLine + 1);
    forEachLine(text, [&](std::string_view line) {
        if (const std::optional<LineReading> reading = readLine(line, sizes)) tree.add(*reading);
    });
    return tree.take();
}

// The last dump's text, and what each of its lines told (null: no node line),
// in their order.
struct DumpReader::Lines {
    struct Line {
        std::string_view text;
        std::shared_ptr<const LineReading> reading;
    };
    std::string text;
    std::vector<Line> lines;
};

DumpReader::DumpReader(const ImageSizes& sizes) : m_sizes(sizes) {}

DumpReader::~DumpReader() = default;

Dump DumpReader::read(std::string text) {
    // A line of the last dump is looked for a little way on from where the
    // last one found was: a frame later, nodes have come and gone here and
    // there, but the rest stand in the same order.
    constexpr std::size_t kLinesLookedAhead = 16;
    auto next = std::make_unique<Lines>();
    next->text = std::move(text); // before any view into it is taken
    next->lines.reserve(next->text.size() / kShortestLine + 1);
    TreeBuilder tree(next->text.size() / kShortestLine + 1);
    std::size_t from = 0; // in the last dump's lines
    forEachLine(next->text, [&](std::string_view line) {
        std::shared_ptr<const LineReading> reading;
        bool known = false;
        if (m_last) {
            const std::vector<Lines::Line>& last = m_last->lines;
            for (std::size_t i = from; i < last.size() && i < from + kLinesLookedAhead; ++i)
                if (last[i].text == line) {
                    reading = last[i].reading;
                    known = true;
                    from = i + 1;
                    break;
                }
        }
        if (!known)
            if (std::optional<LineReading> read = readLine(line, m_sizes))
                reading = std::make_shared<const LineReading>(std::move(*read));
        if (reading) tree.add(*reading);
        next->lines.push_back({line, std::move(reading)});
    });
    m_last = std::move(next);
    return tree.take();
}

const DumpNode* findNode(const Dump& nodes, const std::function<bool(const DumpNode&)>& match) {
    for (const DumpNode& node : nodes)
        if (match(node)) return &node;
    return nullptr;
}

// Hidden nodes match as well, here and in the other searches by image or tag; a caller that needs
// a visible one checks `shown` itself.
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

std::string layerClass(const Dump& nodes) {
    for (const DumpNode& node : nodes)
        if (node.depth == 1) return node.type;
    return {};
}

bool showsLabel(const Dump& nodes, std::string_view text) {
    return std::any_of(nodes.begin(), nodes.end(), [&](const DumpNode& node) {
        return node.shown && node.type == "Label" && node.content == text && node.opacity > 0;
    });
}

bool onScreen(float x, float y, float margin) {
    // The edges count as inside: with a margin of 10, x may run from 10 to 758.
    return std::isfinite(x) && std::isfinite(y) && x >= margin && x <= kDesignWidth - margin && y >= margin &&
           y <= kDesignHeight - margin;
}

std::optional<int> imageNumber(std::string_view content, std::string_view before, std::string_view after) {
    // Requiring more than both parts together leaves at least one digit and keeps them from
    // overlapping. "EG_Food3_Thumb.png" has 18 characters, 7 before and 10 after, which leaves
    // "3".
    if (content.size() <= before.size() + after.size() || content.substr(0, before.size()) != before ||
        content.substr(content.size() - after.size()) != after)
        return std::nullopt;
    const std::string_view digits = content.substr(before.size(), content.size() - before.size() - after.size());
    // Six digits at most keep stoi within an int, and the digit test refuses signs and spaces.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return std::stoi(std::string(digits));
}

std::string point(double x, double y) {
    char text[64];
    // %g keeps six significant digits and drops trailing zeros, so 434.0 is written as "434" and
    // 1000.1234 as "1000.12".
    std::snprintf(text, sizeof text, "%g %g", x, y);
    return text;
}

std::string tapAt(const DumpNode& node) {
    return "tap " + point(node.screenX, node.screenY);
}

} // namespace runner
