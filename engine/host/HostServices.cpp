#include "engine/host/HostServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/JavaBridge.h"
#include "engine/store/JsonFileStore.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine::host {

std::string programDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

std::vector<std::string> defaultResourceDirs() {
    std::vector<std::string> candidates;
#ifdef ENGINE_RESOURCE_DIR
    candidates.emplace_back(ENGINE_RESOURCE_DIR);
#endif
    std::string programDir = programDirectory();
    if (!programDir.empty()) candidates.push_back(programDir + "/resources");

    std::vector<std::string> dirs;
    std::error_code ec;
    for (auto& dir : candidates)
        if (fs::is_directory(dir, ec)) dirs.push_back(std::move(dir));
    return dirs;
}

bool installFileStore(const std::string& dir) {
    FileUtils& files = FileUtils::shared();
    if (!files.setWritablePath(dir)) return false;
    // The old store goes first: it may hold the lock on this very file.
    setSettingsStore(nullptr);
    setSettingsStore(std::make_shared<JsonFileStore>(files.writablePath() + kSettingsFileName));
    return true;
}

void ignoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// "-12", "0.25": digits, then a point and digits, no sign but '-', no
// exponent; as scripts write their numbers.
bool isPlainDecimal(std::string_view word) {
    std::size_t at = word.size() > 1 && word.front() == '-' ? 1 : 0;
    const std::size_t digitsFrom = at;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9')
        ++at;
    if (at == digitsFrom) return false;
    if (at == word.size()) return true;
    if (word[at] != '.' || ++at == word.size()) return false;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9')
        ++at;
    return at == word.size();
}

} // namespace

std::optional<int64_t> parseInteger(std::string_view text) {
    std::string digits(trimmed(text));
    if (digits.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(digits.c_str(), &end, 10);
    if (errno == ERANGE || end != digits.c_str() + digits.size()) return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<double> parseNumber(std::string_view text) {
    const std::string_view word = trimmed(text);
    // A plain decimal is read by from_chars, which gives the same nearest
    // double as strtod without its locale (a script has thousands); any
    // other form, and one out of range, as before.
    if (isPlainDecimal(word)) {
        double value = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec == std::errc() && end == word.data() + word.size()) return value;
    }
    std::string digits(word);
    if (digits.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) return std::nullopt;
    // Overflow is refused; underflow to a tiny or zero value is a number still.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

std::optional<bool> parseBool(std::string_view text) {
    std::string_view word = trimmed(text);
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    return std::nullopt;
}

std::string eventTimePrefix(double seconds) {
    // As "[%8.3f] " would print it, without printf's cost: every event line
    // carries one.
    constexpr int kWidth = 8;
    char digits[40];
    const auto result = std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed, 3);
    if (result.ec != std::errc()) { // too long for the buffer: no simulated time gets there
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "[%8.3f] ", seconds);
        return buffer;
    }
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    std::string out = "[";
    if (length < kWidth) out.append(kWidth - length, ' ');
    out.append(digits, length);
    out += "] ";
    return out;
}

void TimedEventPrinter::event(std::string_view line) {
    std::string out = eventTimePrefix(m_clock ? m_clock() : 0.0);
    out.append(line);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), m_stream);
}

ServicesReset::~ServicesReset() {
    // Engines and stores first: their destructors may still log.
    setAudioEngine(nullptr);
    setJavaBridge(nullptr);
    setSettingsStore(nullptr);
    setRandomSource(nullptr);
    setLogSink(nullptr);
    setEventSink(nullptr);
}

} // namespace engine::host
