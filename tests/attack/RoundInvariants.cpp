#include "attack/RoundInvariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace attack {

using runner::Dump;
using runner::DumpNode;

namespace {

// The things a child carries about in the seven games, by their images: an
// image named `prefix` exactly (no suffix given), or one that starts with
// `prefix` and ends with `suffix` and does not start with `notPrefix`; or,
// with `type`, every node of that type (the dress-up strips). A tool that
// waits off screen while its step is off has its waiting place (in its
// parent) given.
struct HeldThing {
    const char* scene;
    const char* prefix;
    const char* suffix = "";
    const char* notPrefix = nullptr;
    const char* type = nullptr;
    bool waitsOffScreen = false;
    float waitingX = 0, waitingY = 0;
};

constexpr HeldThing kHeldThings[] = {
    {.scene = "Germs_PlayArea",
     .prefix = "Germs_Towel_Move.png",
     .waitsOffScreen = true,
     .waitingX = -100,
     .waitingY = 200},
    {.scene = "Germs_PlayArea",
     .prefix = "Germs_Spray_Move.png",
     .waitsOffScreen = true,
     .waitingX = -100,
     .waitingY = 200},
    {.scene = "Washing_PlayArea", .prefix = "Washing_", .suffix = "_Dirty.png", .notPrefix = "Washing_Clothes_"},
    {.scene = "Washing_PlayArea", .prefix = "Washing_", .suffix = "_Clean.png", .notPrefix = "Washing_Clothes_"},
    // With the close-up it belongs to, which slides in from the right.
    {.scene = "Sewing_PlayArea", .prefix = "Needles.png", .waitsOffScreen = true, .waitingX = 1440, .waitingY = 375},
    {.scene = "Iron_PlayArea", .prefix = "Iron.png"},
    {.scene = "Iron_PlayArea", .prefix = "Iron_Spray_Move.png"},
    {.scene = "Iron_PlayArea", .prefix = "Iron_", .suffix = "_Folding.png"},
    {.scene = "EatingFood_PlayArea", .prefix = "EG_Food", .suffix = "_Anim.png"},
    {.scene = "EatingCompition_PlayArea", .prefix = "EC_Fruit", .suffix = ".png"},
    {.scene = "DressUp_PlayArea", .prefix = "", .type = "YulScrollingMenu"},
};

// Parked things (not in use) stand this far out or further.
constexpr float kParkedFrom = 5000;

// The table's entry for a node of the scene, or null.
const HeldThing* heldThing(const std::string& scene, const DumpNode& node) {
    const std::string_view content = node.content;
    for (const HeldThing& thing : kHeldThings) {
        if (scene != thing.scene) continue;
        const bool matches = thing.type       ? node.type == thing.type
                             : !*thing.suffix ? content == thing.prefix
                                              : content.starts_with(thing.prefix) && content.ends_with(thing.suffix) &&
                                                    !(thing.notPrefix && content.starts_with(thing.notPrefix));
        if (matches) return &thing;
    }
    return nullptr;
}

bool atWaitingPlace(const HeldThing& thing, const DumpNode& node) {
    constexpr float kNear = 0.5f;
    return thing.waitsOffScreen && std::fabs(node.x - thing.waitingX) < kNear &&
           std::fabs(node.y - thing.waitingY) < kNear;
}

bool stillOrMoving(const Dump& dump, std::size_t index) {
    for (int at = static_cast<int>(index); at >= 0; at = dump[static_cast<std::size_t>(at)].parent)
        if (dump[static_cast<std::size_t>(at)].actions > 0) return true;
    return false;
}

// How much of a thing must show for a fingertip to land on it, in points
// each way.
constexpr float kFingertipPoints = 20;

bool showsEnough(const runner::ScreenBox& box) {
    if (box.width() <= 0 || box.height() <= 0) return runner::onScreen(box.centerX(), box.centerY());
    const float width = std::min(box.maxX, runner::kDesignWidth) - std::max(box.minX, 0.0f);
    const float height = std::min(box.maxY, runner::kDesignHeight) - std::max(box.minY, 0.0f);
    return width >= std::min(kFingertipPoints, box.width()) && height >= std::min(kFingertipPoints, box.height());
}

// Whether a finger can reach the thing: enough of it on screen, or for a
// strip, of one of its shown items.
bool reachable(const Dump& dump, std::size_t index) {
    const DumpNode& node = dump[index];
    if (node.type != "YulScrollingMenu") return showsEnough(node.box);
    for (const DumpNode& child : dump)
        if (child.parent == static_cast<int>(index) && child.shown && showsEnough(child.box)) return true;
    return false;
}

std::string place(float x, float y) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%g, %g)", static_cast<double>(x), static_cast<double>(y));
    return buffer;
}

std::string describe(const DumpNode& node) {
    return node.type + (node.content.empty() ? "" : " \"" + node.content + "\"") + " at " + place(node.x, node.y) +
           " (on screen " + place(node.screenX, node.screenY) + ")";
}

// The text of an event line, without its time.
std::string_view eventText(const std::string& line) {
    const std::size_t close = line.find("] ");
    if (line.empty() || line[0] != '[' || close == std::string::npos) return {};
    return std::string_view(line).substr(close + 2);
}

} // namespace

void RoundInvariants::relaunch() {
    *this = RoundInvariants();
}

void RoundInvariants::line(const std::string& text, std::vector<CheckFailure>& failures) {
    const std::string_view event = eventText(text);
    if (event.empty()) return;
    constexpr std::string_view kScreenView = "java analytics sendScreen (Ljava/lang/String;)V \"Grubblestomps_";
    constexpr std::string_view kEffect = "audio effect play \"";
    if (event.starts_with("scene ")) {
        const std::string scene(event.substr(6));
        if (!m_builtUnrun.empty() && m_builtUnrun != scene)
            failures.push_back({"no-scene-built-unrun", m_builtUnrun + " was built and never ran; " + scene + " ran"});
        m_builtUnrun.clear();
        m_scene = scene;
        m_loopedEffects.clear();
        m_resultShown = false;
        m_firstScreenSeen = false;
        m_sceneryEmitters.clear();
        m_roundEmitters.clear();
        m_resting.clear();
    } else if (event.starts_with(kScreenView)) {
        std::string scene(event.substr(kScreenView.size()));
        if (!scene.empty() && scene.back() == '"') scene.pop_back();
        if (!m_builtUnrun.empty())
            failures.push_back(
                {"no-scene-built-unrun", m_builtUnrun + " was built and never ran; then " + scene + " was built"});
        m_builtUnrun = scene;
    } else if (event.starts_with("log Director: ") && event.find(" is not run") != std::string_view::npos) {
        failures.push_back({"no-scene-built-unrun", std::string(event)});
    } else if (event.starts_with(kEffect)) {
        const std::size_t fileEnd = event.find('"', kEffect.size());
        const std::size_t id = event.find(" id=");
        if (fileEnd == std::string_view::npos || id == std::string_view::npos) return;
        // Only the round's own loops: one that a scene built to come next
        // starts is that scene's.
        if (event.find(" loop=1 ") == std::string_view::npos || !m_builtUnrun.empty()) return;
        const std::string file(event.substr(kEffect.size(), fileEnd - kEffect.size()));
        m_loopedEffects[std::atoi(std::string(event.substr(id + 4)).c_str())] = file;
        if (m_resultShown)
            failures.push_back(
                {"round-quiet-after-result", "the looped effect \"" + file + "\" started after the round's result"});
    } else if (event.starts_with("audio effect stop id=")) {
        m_loopedEffects.erase(std::atoi(std::string(event.substr(21)).c_str()));
    } else if (event == "audio effect stop-all") {
        m_loopedEffects.clear();
    }
}

void RoundInvariants::dump(const Dump& dump, bool fingerDown, bool touchEnded, std::vector<CheckFailure>& failures) {
    for (const DumpNode& node : dump)
        if (!std::isfinite(node.x) || !std::isfinite(node.y) || !std::isfinite(node.screenX) ||
            !std::isfinite(node.screenY)) {
            failures.push_back({"no-non-finite-position", "in " + m_scene + ": " + describe(node)});
            return;
        }
    checkQuiet(dump, failures);
    checkRest(dump, fingerDown, touchEnded, failures);
}

void RoundInvariants::checkQuiet(const Dump& dump, std::vector<CheckFailure>& failures) {
    const bool result = runner::showsLabel(dump, "Level Completed") || runner::showsLabel(dump, "Level Failed");
    if (!m_firstScreenSeen) {
        m_firstScreenSeen = true;
        for (const DumpNode& node : dump)
            if (node.state == "emitting") m_sceneryEmitters.insert(node.content);
    }
    if (!result) {
        // The round's own emitters: what emits before the result (the
        // result brings its own).
        m_roundEmitters.clear();
        for (const DumpNode& node : dump)
            if (node.state == "emitting" && !m_sceneryEmitters.count(node.content))
                m_roundEmitters.insert(node.content);
        return;
    }
    if (m_resultShown) return;
    // Checked once, as the result comes up; a loop started later is caught
    // as it starts.
    m_resultShown = true;
    for (const auto& [id, file] : m_loopedEffects)
        failures.push_back({"round-quiet-after-result", "in " + m_scene + " the looped effect \"" + file + "\" (id " +
                                                            std::to_string(id) + ") plays on at the round's result"});
    for (const DumpNode& node : dump)
        if (node.state == "emitting" && node.shown && m_roundEmitters.count(node.content) &&
            runner::onScreen(node.screenX, node.screenY))
            failures.push_back(
                {"round-quiet-after-result",
                 "in " + m_scene + " a particle system still emits at the round's result: " + describe(node)});
}

void RoundInvariants::checkRest(const Dump& dump, bool fingerDown, bool touchEnded,
                                std::vector<CheckFailure>& failures) {
    const std::string scene = runner::layerClass(dump);
    std::map<std::size_t, Resting> resting;
    if (!fingerDown) {
        for (std::size_t i = 0; i < dump.size(); ++i) {
            const DumpNode& node = dump[i];
            const HeldThing* thing = node.shown && node.opacity > 0 ? heldThing(scene, node) : nullptr;
            if (!thing || stillOrMoving(dump, i) || atWaitingPlace(*thing, node)) continue;
            if (std::fabs(node.x) >= kParkedFrom || std::fabs(node.y) >= kParkedFrom) continue;
            resting[i] = {node.content, node.screenX, node.screenY, !reachable(dump, i)};
        }
        if (m_lastFingerFree && touchEnded)
            for (const auto& [index, now] : resting) {
                auto before = m_resting.find(index);
                if (!now.outside || before == m_resting.end() || !before->second.outside ||
                    before->second.content != now.content || before->second.x != now.x || before->second.y != now.y)
                    continue;
                failures.push_back({"things-rest-in-view", "in " + scene + " " + describe(dump[index]) +
                                                               " lies out of reach with no finger on it"});
                break;
            }
    }
    m_resting = std::move(resting);
    m_lastFingerFree = !fingerDown;
}

} // namespace attack
