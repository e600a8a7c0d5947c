/*
 * Keeps typed settings in a map in memory and mirrors them to a JSON object on disk, one {"type",
 * "value"} entry per key. Construction takes a lock beside the file, loads it, then clears
 * leftover temporaries. Loading parses the text for its structure, splits it into members and
 * reads each on its own, so one bad entry doesn't cost the rest. Once m_memoryOnlyReason is set,
 * this instance leaves the settings file alone and persistValues returns that reason; while it is
 * empty, the instance acts as the file's owner. Damaged files are kept under a .corrupt-N name
 * before being replaced or removed.
 */
#include "engine/store/JsonFileStore.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <jansson.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

// Owns one jansson reference.
struct JsonRef {
    // May be null after a failed parse; json_decref ignores null, so the destructor needs no
    // check.
    json_t* json;
    explicit JsonRef(json_t* j) : json(j) {}
    ~JsonRef() { json_decref(json); }
    // A copy would hold the same single reference and drop it twice.
    JsonRef(const JsonRef&) = delete;
    JsonRef& operator=(const JsonRef&) = delete;
};

// Reads errno, so call it straight after the step that failed, before a close or another call can
// overwrite it.
std::string errnoText(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// Text from the file as log lines show it, control characters escaped, so a
// hostile file can't forge or break a line.
std::string withoutControls(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and pass for a
        // control character below; as unsigned it is copied through unchanged.
        auto byte = static_cast<unsigned char>(c);
        // The backslash is doubled so that an escape made here can't be confused with the same
        // characters in the text: a newline shows as \n, a literal backslash followed by n as \\n.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A key as log lines show it: quoted, quotes and control characters escaped,
// a long one cut short.
std::string printableKey(std::string_view key) {
    constexpr std::size_t kShownBytes = 80;
    const bool cut = key.size() > kShownBytes;
    std::string out = "\"";
    // The cut counts raw bytes, before escaping, so the shown text can be longer than 80
    // characters. Quotes are escaped after withoutControls has run; the other way round, their
    // backslashes would be doubled.
    for (char c : withoutControls(key.substr(0, kShownBytes))) {
        if (c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out += cut ? "\"..." : "\"";
    return out;
}

// JSON has no NaN or infinity, so those are written as strings.
json_t* numberToJson(double number) {
    // json_real returns null for NaN and infinity, which would make the whole flush fail in
    // serialized(). numberFromJson maps the three strings back.
    if (std::isnan(number)) return json_string("nan");
    if (std::isinf(number)) return json_string(number > 0 ? "inf" : "-inf");
    return json_real(number);
}

std::optional<double> numberFromJson(const json_t* json) {
    // Accepts integer literals too, so a float or double entry edited by hand to 2 still reads as
    // 2.0.
    if (json_is_number(json)) return json_number_value(json);
    if (!json_is_string(json)) return std::nullopt;
    std::string_view text = json_string_value(json);
    if (text == "nan") return NAN;
    if (text == "inf") return INFINITY;
    if (text == "-inf") return -INFINITY;
    return std::nullopt;
}

// Visitor for std::visit in serialized(). Each overload returns a new reference, which json_pack
// takes over, or null when jansson can't make the value, such as a string that isn't valid UTF-8.
struct ValueToJson {
    json_t* operator()(int v) const { return json_integer(v); }
    json_t* operator()(float v) const { return numberToJson(v); }
    json_t* operator()(double v) const { return numberToJson(v); }
    json_t* operator()(bool v) const { return json_boolean(v); }
    json_t* operator()(const std::string& v) const { return json_stringn(v.data(), v.size()); }
};

// The value made in its place in the optional: GCC's sanitizer build warns
// (falsely) that a moved temporary variant's string may be uninitialized.
template <class T> std::optional<SettingValue> settingOf(T value) {
    return std::optional<SettingValue>(std::in_place, std::in_place_type<T>, std::move(value));
}

// One {"type": ..., "value": ...} entry, or nothing with `reason` set.
std::optional<SettingValue> valueFromJson(const json_t* entry, std::string& reason) {
    if (!json_is_object(entry)) {
        reason = "the entry is not an object with a type and a value";
        return std::nullopt;
    }
    // Both jansson calls return null for a missing member or one of another type, so a "type" that
    // is a number is reported as no type.
    const char* type = json_string_value(json_object_get(entry, "type"));
    const json_t* value = json_object_get(entry, "value");
    if (!type || !value) {
        reason = type ? "the entry has no value" : "the entry has no type";
        return std::nullopt;
    }
    // The names compared here must match what settingTypeName gives in serialized(); an entry with
    // any other name is dropped on load.
    std::string_view typeName = type;
    if (typeName == "int") {
        // Strict on purpose of the type: 3.0 is a real in jansson and is refused here, not
        // rounded.
        if (!json_is_integer(value)) {
            reason = "the int value is not a whole number";
            return std::nullopt;
        }
        json_int_t number = json_integer_value(value);
        // Checked on the wider json_int_t before the cast: 3000000000 is a valid JSON integer but
        // would not survive the conversion to a 32-bit int.
        if (number < INT_MIN || number > INT_MAX) {
            reason = "the int value is outside the int range";
            return std::nullopt;
        }
        // The cast also picks the variant's alternative, because settingOf builds exactly the type
        // it is given.
        return settingOf(static_cast<int>(number));
    }
    if (typeName == "float" || typeName == "double") {
        std::optional<double> number = numberFromJson(value);
        if (!number) {
            reason = "the " + std::string(typeName) + " value is not a number";
            return std::nullopt;
        }
        if (typeName == "double") return settingOf(*number);
        return settingOf(static_cast<float>(*number));
    }
    if (typeName == "bool") {
        if (!json_is_boolean(value)) {
            reason = "the bool value is not true or false";
            return std::nullopt;
        }
        return settingOf(json_is_true(value));
    }
    if (typeName == "string") {
        if (!json_is_string(value)) {
            reason = "the string value is not a string";
            return std::nullopt;
        }
        return settingOf(std::string(json_string_value(value), json_string_length(value)));
    }
    reason = "unknown type " + printableKey(typeName);
    return std::nullopt;
}

// ---- Splitting an object that jansson has already accepted into its members,
// so that each entry is read on its own and a key given twice is noticed.

bool isJsonBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isJsonBlank(text[at]))
        ++at;
    return at;
}

// `at` is on a string's opening quote; returns the offset past its closing one.
std::size_t endOfString(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        // Skips the escaped character, so \" doesn't end the string. A backslash as the last byte
        // can push the offset past the end, which is why an unterminated string returns
        // text.size() and not `at`.
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

// Finds where a value ends without checking that it is valid; readEntries parses each slice
// afterwards. Text that runs out early gives an end within the text, so callers can take a
// substring without a further check.
std::size_t endOfValue(std::string_view text, std::size_t at) {
    if (at >= text.size()) return at;
    if (text[at] == '"') return endOfString(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        while (at < text.size()) {
            char c = text[at];
            if (c == '"') {
                // Strings are jumped over whole, so a brace inside one doesn't count: in
                // {"type":"string","value":"}"} the depth returns to 0 at the last brace, not at
                // the quoted one.
                at = endOfString(text, at);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) return at + 1;
            }
            ++at;
        }
        return at;
    }
    // Numbers, true, false, null and unquoted junk all end at a blank, a comma or a closing
    // bracket, and the parser judges them later.
    while (at < text.size() && !isJsonBlank(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']')
        ++at;
    return at;
}

// Both views point into the text given to objectMembers, which must outlive them.
struct RawMember {
    std::string_view key;   // the quoted JSON string
    std::string_view value; // the JSON text of the value
};

// Splits as far as the text goes and returns what it has when the shape breaks. For {"a":1 "b":2}
// the first value ends at the blank, the next character is a quote, so "b" is read as well and two
// members come back. Each pass consumes at least a key's quote, so the loop ends on any input.
// Keys given twice appear twice, in file order.
std::vector<RawMember> objectMembers(std::string_view object) {
    std::vector<RawMember> members;
    std::size_t at = skipBlanks(object, 0);
    if (at >= object.size() || object[at] != '{') return members;
    ++at;
    for (;;) {
        at = skipBlanks(object, at);
        if (at >= object.size() || object[at] != '"') break;
        const std::size_t keyEnd = endOfString(object, at);
        RawMember member{object.substr(at, keyEnd - at), {}};
        at = skipBlanks(object, keyEnd);
        if (at >= object.size() || object[at] != ':') break;
        at = skipBlanks(object, at + 1);
        const std::size_t valueEnd = endOfValue(object, at);
        // Empty when the text stops after the colon or a comma follows it; the member is still
        // listed so that readEntries can report it as dropped.
        member.value = object.substr(at, valueEnd - at);
        members.push_back(member);
        at = skipBlanks(object, valueEnd);
        // A missing comma (a slip of a hand edit) leaves the entries after
        // it readable.
        if (at < object.size() && object[at] == ',')
            ++at;
        else if (at >= object.size() || object[at] != '"')
            break;
    }
    return members;
}

std::optional<std::string> decodeKey(std::string_view quoted) {
    JsonRef key(json_loadb(quoted.data(), quoted.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, nullptr));
    if (!json_is_string(key.json)) return std::nullopt;
    return std::string(json_string_value(key.json), json_string_length(key.json));
}

// Gives a directory that can be opened: "a.json" gives ".", "/a.json" gives "/", and
// "/data/a.json" gives "/data".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr int kMaxCorruptCopies = 10000;
// sizeof counts the terminating NUL, hence the - 1 where load() strips the three bytes.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

} // namespace

JsonFileStore::JsonFileStore(std::string path) : m_path(std::move(path)) {
    // The order matters: lock() decides whether this instance owns the file, load() repairs a
    // damaged file only for the owner, and temporaries may be deleted only if neither step refused
    // writes, since otherwise they could belong to a running instance.
    lock();
    load();
    if (m_memoryOnlyReason.empty()) removeStaleTemporaries();
}

JsonFileStore::~JsonFileStore() {
    // Closing the descriptor releases the flock, so the lock lasts as long as this object. A
    // process that dies releases it too.
    if (m_lockFd >= 0) ::close(m_lockFd);
}

void JsonFileStore::lock() {
    const std::string lockPath = m_path + ".lock";
    // Never follows a planted symlink; the file itself holds nothing.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock works on a read-only descriptor, so a lock file this user can't write still serves.
    // Without O_CREAT a missing lock file gives ENOENT here, one of the errors tolerated below.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Saved because the log call and the later close may change errno.
        const int error = errno;
        // Most often a folder no instance can write the settings to either
        // (every flush then fails and says why); but a lock file made by
        // another user blocks only the lock, so say that no other instance
        // would be noticed.
        if (error == EACCES || error == EROFS || error == ENOENT) {
            log("store: can't lock %s (%s); another instance would not be noticed", lockPath.c_str(),
                std::strerror(error));
            return;
        }
        refuseWrites("can't lock " + lockPath + " (" + std::strerror(error) + "); changes are kept in memory only");
        log("store: can't lock %s (%s); this instance keeps its changes in memory only", lockPath.c_str(),
            std::strerror(error));
        return;
    }
    // LOCK_NB makes a second instance fail at once with EWOULDBLOCK where it would otherwise wait
    // for the first one to exit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            refuseWrites("progress in " + m_path +
                         " is in use by another running instance; changes are kept in memory only");
            log("store: progress in %s is in use by another running instance of the game; this one keeps its "
                "changes in memory only",
                m_path.c_str());
        } else {
            // A file system without locks: carry on as the only instance.
            log("store: can't lock %s (%s); another instance would not be noticed", lockPath.c_str(),
                std::strerror(error));
        }
        return;
    }
    // Set only when the lock is held; the other paths leave m_lockFd as it was. Having no lock
    // doesn't by itself mean memory only: m_memoryOnlyReason decides that.
    m_lockFd = fd;
}

void JsonFileStore::refuseWrites(std::string reason) {
    // The first reason wins, so a later failure doesn't hide the original cause that persistValues
    // reports.
    if (m_memoryOnlyReason.empty()) m_memoryOnlyReason = std::move(reason);
}

void JsonFileStore::load() {
    // Taken once, before anything below can refuse writes. An instance that is not the owner may
    // read the file but must not move, copy or rewrite it.
    const bool owner = m_memoryOnlyReason.empty();
    auto unreadable = [&](const std::string& reason) {
        if (owner)
            moveAside(reason);
        else
            log("store: settings file %s is unreadable (%s); started empty", m_path.c_str(), reason.c_str());
    };
    // O_NONBLOCK: a FIFO at the name must not hang the launch; only a
    // regular file is read (a device such as /dev/zero never ends).
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // No file yet, as on a first launch: start empty, with nothing to report.
        if (errno == ENOENT) return;
        unreadable(errnoText("open", m_path));
        return;
    }
    struct stat info;
    const bool statted = ::fstat(fd, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        // The text is built before the close, which could change errno.
        const std::string reason = statted ? m_path + " is not a regular file" : errnoText("stat", m_path);
        ::close(fd);
        unreadable(reason);
        return;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const std::string reason = errnoText("read", m_path);
            ::close(fd);
            unreadable(reason);
            return;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);

    // Only the view is trimmed. `bytes` keeps the file exactly as read, so keepCopy saves the
    // original, byte order marks included.
    std::string_view text = bytes;
    // Any run of them: an editor may add one to a file that has one already.
    while (text.starts_with(kByteOrderMark))
        text.remove_prefix(sizeof kByteOrderMark - 1);

    ValueMap values;
    int problems = 0;
    // Two results: `unusable` is non-empty when no entries could be got out at all, while
    // `problems` counts faults in a file that was otherwise read. Both clear means the file needs
    // no repair.
    const std::string unusable = readEntries(text, values, problems);
    if (unusable.empty() && problems == 0) {
        m_values = std::move(values);
        return;
    }

    if (!owner) {
        // The instance that owns the file deals with it.
        if (!unusable.empty())
            log("store: settings file %s is corrupt (%s); started empty", m_path.c_str(), unusable.c_str());
        m_values = std::move(values);
        return;
    }
    std::string failure;
    // The copy comes before any change to the file, so the dropped entries can still be recovered
    // by hand.
    std::optional<std::string> copy = keepCopy(bytes, failure);
    if (!copy) {
        // Writing now would destroy the only copy of the damaged data. The valid entries are still
        // loaded for this run.
        refuseWrites("the damaged settings file " + m_path + " could not be kept aside (" + failure +
                     "), so it is left as it is; changes are kept in memory only");
        log("store: settings file %s is damaged and could not be kept aside (%s); left it untouched, loaded %s "
            "and keep changes in memory only",
            m_path.c_str(), failure.c_str(),
            counted(static_cast<long long>(values.size()), "valid entry", "valid entries").c_str());
        m_values = std::move(values);
        return;
    }
    m_values = std::move(values);
    // With nothing worth writing back, the original is removed, and the next launch finds no file
    // instead of reporting the same damage again. The directory sync covers both the new copy and
    // the removal.
    if (!unusable.empty() || m_values.empty()) {
        if (::unlink(m_path.c_str()) != 0 && errno != ENOENT)
            log("store: could not remove %s after copying it (%s)", m_path.c_str(), std::strerror(errno));
        syncDirectory();
        log("store: settings file %s is unreadable or corrupt (%s); moved it to %s and started empty", m_path.c_str(),
            unusable.empty() ? "no valid entry" : unusable.c_str(), copy->c_str());
        return;
    }
    // The valid entries go back to the file at once, so the next launch
    // finds them even if this one never flushes.
    std::optional<std::string> salvaged = serialized(failure);
    // An empty optional means success here, as in replaceFile. On failure the entries stay in
    // m_values, and a later persistValues tries again.
    std::optional<std::string> writeFailure = salvaged ? replaceFile(*salvaged) : std::optional<std::string>(failure);
    if (!writeFailure) syncDirectory();
    log("store: settings file %s had %s; kept a copy of it in %s and loaded the %s%s%s", m_path.c_str(),
        counted(problems, "problem", "problems").c_str(), copy->c_str(),
        counted(static_cast<long long>(m_values.size()), "valid entry", "valid entries").c_str(),
        writeFailure ? "; could not write them back yet: " : "", writeFailure ? writeFailure->c_str() : "");
}

// Returns why nothing could be read, or an empty string once members were gone through, even if
// all of them were dropped. Each fault is logged and added to `problems`, which makes load() keep
// a copy.
std::string JsonFileStore::readEntries(std::string_view text, ValueMap& values, int& problems) const {
    // The whole text first, for its structure: where the object ends, and
    // whether it is one at all. Text that isn't valid JSON (cut short, or
    // with a key jansson refuses) is still split into its members as far as
    // it goes, and each member is read on its own below.
    json_error_t error;
    // Without the end-of-file check the parser stops after the first complete value and leaves the
    // offset in error.position. Duplicate keys are let through here, since refusing them would
    // reject the whole file.
    JsonRef root(json_loadb(text.data(), text.size(), JSON_DISABLE_EOF_CHECK | JSON_ALLOW_NUL, &error));
    std::vector<RawMember> members;
    if (root.json && !json_is_object(root.json)) {
        return "the top level is not an object";
    } else if (!root.json) {
        members = objectMembers(text);
        const std::string reason = "line " + std::to_string(error.line) + ": " + withoutControls(error.text);
        if (members.empty()) return reason;
        log("store: settings file %s: not valid JSON (%s); reading the entries it holds", m_path.c_str(),
            reason.c_str());
        ++problems;
    } else {
        const std::size_t objectEnd = std::min(static_cast<std::size_t>(error.position), text.size());
        const std::string_view trailing = text.substr(objectEnd);
        // Blanks after the object, such as the newline serialized() adds, are not a problem; any
        // other text is.
        if (skipBlanks(trailing, 0) < trailing.size()) {
            log("store: settings file %s: ignored %zu bytes after the JSON object", m_path.c_str(), trailing.size());
            ++problems;
        }
        members = objectMembers(text.substr(0, objectEnd));
    }
    // Keys already reported as repeated, so that each counts once. With "a" given as 1, then 2,
    // then something invalid, the repeat is one problem and the dropped third entry another, and 2
    // is kept.
    std::set<std::string, std::less<>> repeated;
    for (const RawMember& member : members) {
        std::optional<std::string> key = decodeKey(member.key);
        std::string reason;
        std::optional<SettingValue> value;
        if (!key) {
            reason = "the key can't be read";
        } else if (!isValidSettingKey(*key)) {
            reason = "the key is empty or has spaces, control characters or invalid UTF-8";
        } else {
            json_error_t entryError;
            // Here duplicates are refused: in an entry with two "value" members it would be
            // unclear which one was meant.
            JsonRef entry(json_loadb(member.value.data(), member.value.size(),
                                     JSON_DECODE_ANY | JSON_REJECT_DUPLICATES | JSON_ALLOW_NUL, &entryError));
            if (!entry.json)
                reason = json_error_code(&entryError) == json_error_duplicate_key
                             ? "the entry gives its type or value twice"
                             : "the entry is not valid JSON";
            else
                value = valueFromJson(entry.json, reason);
        }
        // Made before the key is moved into the map below. A key that can't be decoded is shown as
        // its raw quoted text.
        const std::string shownKey = printableKey(key ? std::string_view(*key) : member.key);
        if (key && values.count(*key) != 0 && repeated.insert(*key).second) {
            log("store: settings file %s: the key %s is given more than once; the last valid entry counts",
                m_path.c_str(), shownKey.c_str());
            ++problems;
        }
        if (!value) {
            log("store: settings file %s: dropped %s: %s", m_path.c_str(), shownKey.c_str(), reason.c_str());
            ++problems;
            continue;
        }
        // Reached only with a valid value, so a later broken entry doesn't displace an earlier
        // good one.
        values.insert_or_assign(std::move(*key), std::move(*value));
    }
    return {};
}

void JsonFileStore::removeStaleTemporaries() const {
    // Only the owner writes temporaries, so any found now were left by a
    // process that died mid-flush.
    const std::string prefix = baseNameOf(m_path) + kTemporarySuffix;
    DIR* dir = ::opendir(directoryOf(m_path).c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        // The exact length and prefix must both match, so the settings file, its lock and its
        // .corrupt-N copies are left alone.
        if (name.size() == prefix.size() + kTemporaryRandomChars && name.starts_with(prefix))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

void JsonFileStore::moveAside(const std::string& reason) {
    struct stat info;
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        std::string target = m_path + ".corrupt-" + std::to_string(n);
        // rename would silently replace an existing file, so taken names are skipped: with
        // .corrupt-1 and .corrupt-2 present, the file becomes .corrupt-3. lstat also counts a
        // dangling symlink as taken.
        if (::lstat(target.c_str(), &info) == 0) continue;
        if (::rename(m_path.c_str(), target.c_str()) == 0) {
            log("store: settings file %s is unreadable or corrupt (%s); moved it to %s and started empty",
                m_path.c_str(), reason.c_str(), target.c_str());
            return;
        }
        refuseWrites("the unreadable settings file " + m_path + " could not be moved aside (" + std::strerror(errno) +
                     "), so it is left as it is; changes are kept in memory only");
        log("store: settings file %s is unreadable or corrupt (%s); could not move it aside (%s), started empty and "
            "keep changes in memory only",
            m_path.c_str(), reason.c_str(), std::strerror(errno));
        return;
    }
    refuseWrites("every " + m_path +
                 ".corrupt-N name is taken, so the unreadable settings file is left as it is; "
                 "changes are kept in memory only");
    log("store: settings file %s is unreadable or corrupt (%s); every .corrupt-N name is taken, left it untouched, "
        "started empty and keep changes in memory only",
        m_path.c_str(), reason.c_str());
}

std::optional<std::string> JsonFileStore::keepCopy(const std::string& bytes, std::string& failure) const {
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        std::string target = m_path + ".corrupt-" + std::to_string(n);
        // O_EXCL: an existing copy (or a planted symlink) is never overwritten.
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, plainFileMode());
        if (fd < 0) {
            // Only a taken name moves on to the next number; any other error, such as a full disk,
            // ends the search.
            if (errno == EEXIST) continue;
            failure = errnoText("create", target);
            return std::nullopt;
        }
        bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
        if (!written) failure = errnoText("write", target);
        // close can report a delayed write error, so it counts as a failure too, but it doesn't
        // replace the message of an earlier one.
        if (::close(fd) != 0 && written) {
            written = false;
            failure = errnoText("close", target);
        }
        // Removes the partial file, so an incomplete copy isn't mistaken for the whole one and the
        // number can be used again.
        if (!written) {
            ::unlink(target.c_str());
            return std::nullopt;
        }
        return target;
    }
    failure = "every " + m_path + ".corrupt-N name is taken";
    return std::nullopt;
}

std::optional<SettingValue> JsonFileStore::findValue(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

// Changes memory only; the file follows when persistValues runs.
void JsonFileStore::storeValue(std::string key, SettingValue value) {
    m_values.insert_or_assign(std::move(key), std::move(value));
}

std::vector<std::pair<std::string, SettingValue>> JsonFileStore::allValues() const {
    return {m_values.begin(), m_values.end()};
}

std::optional<std::string> JsonFileStore::serialized(std::string& failure) const {
    JsonRef root(json_object());
    for (const auto& [key, value] : m_values) {
        // The "o" format hands the visited value's reference to the entry, and json_object_set_new
        // takes over the entry even when it fails, so neither needs a decref here.
        json_t* entry =
            json_pack("{s:s, s:o}", "type", settingTypeName(value), "value", std::visit(ValueToJson{}, value));
        if (!entry || json_object_set_new(root.json, key.c_str(), entry) != 0) {
            failure = "the value of " + key + " can't be written as JSON";
            return std::nullopt;
        }
    }
    // Sorted keys and one-space indentation give the same text for the same values, easy to read
    // and edit by hand.
    char* dumped = json_dumps(root.json, JSON_INDENT(1) | JSON_SORT_KEYS);
    if (!dumped) {
        failure = "out of memory while writing JSON";
        return std::nullopt;
    }
    std::string text(dumped);
    // json_dumps returns malloc'ed memory that the caller must free.
    std::free(dumped);
    text.push_back('\n');
    return text;
}

// Returns nothing on success, else the reason. The text is complete before replaceFile touches the
// disk, so a value that can't be serialized leaves the old file as it was.
std::optional<std::string> JsonFileStore::persistValues() {
    if (!m_memoryOnlyReason.empty()) return m_memoryOnlyReason;
    std::string failure;
    std::optional<std::string> text = serialized(failure);
    if (!text) return failure;
    if (std::optional<std::string> writeFailure = replaceFile(*text)) return writeFailure;
    // Logged but not returned as a failure, because the new file is already in place and readable.
    if (std::optional<std::string> syncFailure = syncDirectory())
        log("store: flushed %s but could not make the rename durable (%s)", m_path.c_str(), syncFailure->c_str());
    return std::nullopt;
}

std::optional<std::string> JsonFileStore::replaceFile(const std::string& text) const {
    // A fresh name each time: nothing at that name (a planted symlink,
    // another writer's file) is followed or truncated.
    return replaceFileContents(m_path, text);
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
