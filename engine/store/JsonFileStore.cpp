#include "engine/store/JsonFileStore.h"

#include "engine/base/Log.h"

#include <jansson.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Owns one jansson reference.
struct JsonRef {
    json_t* json;
    explicit JsonRef(json_t* j) : json(j) {}
    ~JsonRef() { json_decref(json); }
    JsonRef(const JsonRef&) = delete;
    JsonRef& operator=(const JsonRef&) = delete;
};

std::string errnoText(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// JSON has no NaN or infinity, so those are written as strings.
json_t* numberToJson(double number) {
    if (std::isnan(number)) return json_string("nan");
    if (std::isinf(number)) return json_string(number > 0 ? "inf" : "-inf");
    return json_real(number);
}

std::optional<double> numberFromJson(const json_t* json) {
    if (json_is_number(json)) return json_number_value(json);
    if (!json_is_string(json)) return std::nullopt;
    std::string_view text = json_string_value(json);
    if (text == "nan") return NAN;
    if (text == "inf") return INFINITY;
    if (text == "-inf") return -INFINITY;
    return std::nullopt;
}

struct ValueToJson {
    json_t* operator()(int v) const { return json_integer(v); }
    json_t* operator()(float v) const { return numberToJson(v); }
    json_t* operator()(double v) const { return numberToJson(v); }
    json_t* operator()(bool v) const { return json_boolean(v); }
    json_t* operator()(const std::string& v) const { return json_stringn(v.data(), v.size()); }
};

// One {"type": ..., "value": ...} member, or nothing when it is malformed.
std::optional<SettingValue> valueFromJson(const json_t* entry) {
    if (!json_is_object(entry)) return std::nullopt;
    const char* type = json_string_value(json_object_get(entry, "type"));
    const json_t* value = json_object_get(entry, "value");
    if (!type || !value) return std::nullopt;
    std::string_view typeName = type;
    if (typeName == "int") {
        if (!json_is_integer(value)) return std::nullopt;
        json_int_t number = json_integer_value(value);
        if (number < INT_MIN || number > INT_MAX) return std::nullopt;
        return SettingValue(static_cast<int>(number));
    }
    if (typeName == "float" || typeName == "double") {
        std::optional<double> number = numberFromJson(value);
        if (!number) return std::nullopt;
        if (typeName == "double") return SettingValue(*number);
        return SettingValue(static_cast<float>(*number));
    }
    if (typeName == "bool") {
        if (!json_is_boolean(value)) return std::nullopt;
        return SettingValue(json_is_true(value));
    }
    if (typeName == "string") {
        if (!json_is_string(value)) return std::nullopt;
        return SettingValue(std::string(json_string_value(value), json_string_length(value)));
    }
    return std::nullopt;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace

JsonFileStore::JsonFileStore(std::string path) : m_path(std::move(path)) {
    load();
}

void JsonFileStore::load() {
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) moveAside(errnoText("open", m_path));
        return;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            std::string reason = errnoText("read", m_path);
            ::close(fd);
            moveAside(reason);
            return;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);

    json_error_t error;
    JsonRef root(json_loadb(text.data(), text.size(), JSON_REJECT_DUPLICATES | JSON_ALLOW_NUL, &error));
    if (!root.json) {
        moveAside("line " + std::to_string(error.line) + ": " + error.text);
        return;
    }
    if (!json_is_object(root.json)) {
        moveAside("the top level is not an object");
        return;
    }
    ValueMap values;
    const char* key;
    json_t* entry;
    json_object_foreach(root.json, key, entry) {
        std::optional<SettingValue> value = valueFromJson(entry);
        if (!value) {
            moveAside(std::string("malformed value for the key ") + key);
            return;
        }
        values.emplace(key, std::move(*value));
    }
    m_values = std::move(values);
}

void JsonFileStore::moveAside(const std::string& reason) {
    // A failed rename here leaves the file in place; the directory is then
    // not writable, so a flush can't replace it either.
    constexpr int kMaxCopies = 10000;
    struct stat info;
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string target = m_path + ".corrupt-" + std::to_string(n);
        if (::lstat(target.c_str(), &info) == 0) continue;
        if (::rename(m_path.c_str(), target.c_str()) == 0) {
            log("store: settings file %s is unreadable or corrupt (%s); moved it to %s and started empty",
                m_path.c_str(), reason.c_str(), target.c_str());
        } else {
            log("store: settings file %s is unreadable or corrupt (%s); could not move it aside (%s), started "
                "empty",
                m_path.c_str(), reason.c_str(), std::strerror(errno));
        }
        return;
    }
    log("store: settings file %s is unreadable or corrupt (%s); every .corrupt-N name is taken, started empty",
        m_path.c_str(), reason.c_str());
}

std::optional<SettingValue> JsonFileStore::findValue(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void JsonFileStore::storeValue(std::string key, SettingValue value) {
    m_values.insert_or_assign(std::move(key), std::move(value));
}

std::vector<std::pair<std::string, SettingValue>> JsonFileStore::allValues() const {
    return {m_values.begin(), m_values.end()};
}

void JsonFileStore::persistValues() {
    JsonRef root(json_object());
    for (const auto& [key, value] : m_values) {
        json_t* entry =
            json_pack("{s:s, s:o}", "type", settingTypeName(value), "value", std::visit(ValueToJson{}, value));
        if (!entry || json_object_set_new(root.json, key.c_str(), entry) != 0) {
            log("store: could not flush %s: the value of %s can't be written as JSON", m_path.c_str(), key.c_str());
            return;
        }
    }
    char* dumped = json_dumps(root.json, JSON_INDENT(1) | JSON_SORT_KEYS);
    if (!dumped) {
        log("store: could not flush %s: out of memory while writing JSON", m_path.c_str());
        return;
    }
    std::string text(dumped);
    std::free(dumped);
    text.push_back('\n');
    if (std::optional<std::string> failure = replaceFile(text)) {
        log("store: could not flush %s (%s); kept the old file and the values in memory", m_path.c_str(),
            failure->c_str());
        return;
    }
    if (std::optional<std::string> failure = syncDirectory())
        log("store: flushed %s but could not make the rename durable (%s)", m_path.c_str(), failure->c_str());
}

std::optional<std::string> JsonFileStore::replaceFile(const std::string& text) const {
    // A fixed temporary name: a crash leaves at most one stale copy, which
    // the next flush truncates.
    std::string temporary = m_path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errnoText("open", temporary);
    std::optional<std::string> failure;
    if (!writeAll(fd, text.data(), text.size()))
        failure = errnoText("write", temporary);
    else if (::fsync(fd) != 0)
        failure = errnoText("fsync", temporary);
    if (::close(fd) != 0 && !failure) failure = errnoText("close", temporary);
    if (!failure && ::rename(temporary.c_str(), m_path.c_str()) != 0) failure = errnoText("rename to", m_path);
    if (failure) ::unlink(temporary.c_str());
    return failure;
}

std::optional<std::string> JsonFileStore::syncDirectory() const {
    // Makes the rename itself durable. Some file systems can't sync a
    // directory (EINVAL); the new file is in place either way.
    std::string directory = directoryOf(m_path);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errnoText("open directory", directory);
    std::optional<std::string> failure;
    if (::fsync(fd) != 0 && errno != EINVAL) failure = errnoText("fsync directory", directory);
    ::close(fd);
    return failure;
}

} // namespace engine
