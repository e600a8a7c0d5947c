#pragma once

#include "engine/store/SettingsStore.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// Keeps the settings in one JSON file, normally in the writable directory
// (FileUtils::shared().writablePath() + a file name). Each key maps to an
// object naming its type: {"volume": {"type": "int", "value": 3}}; a
// non-finite float or double is kept as the string "nan", "inf" or "-inf".
//
// One store owns the file at a time: the constructor takes an advisory lock
// on PATH.lock (created if missing, never removed) and holds it for the
// store's life. A store that finds the lock taken by another running instance
// reads the file but never writes it: it logs that the progress is in use by
// another instance and keeps its changes in memory only, and each of its
// flushes reports `store flush failed`.
//
// The file is read once, at construction. A missing file is an empty store; any
// run of leading UTF-8 byte-order marks is skipped. Every entry is read on its own: each valid
// entry is loaded, and each one that can't be (a malformed value, an unknown
// type, a key that breaks the key rule, a key given twice) is logged with its
// reason; bytes after the JSON object are ignored and logged. When anything
// was dropped, the owner keeps the original bytes in PATH.corrupt-N (the
// first N not taken) and writes the valid entries back to PATH at once. A file
// that can't be read or parsed at all, or anything at PATH that is not a
// regular file (a FIFO, a link to a device), is moved to PATH.corrupt-N and
// the store starts empty. If the damaged original can't be kept aside (every name
// taken, or the copy fails), the store leaves it untouched and keeps its
// changes in memory only. One log line says which of these happened.
//
// Sets stay in memory until flush(), which writes a new temporary file
// PATH.tmp-XXXXXX (a unique name, created exclusively, so no planted file or
// symlink is ever followed), syncs it, renames it over PATH and syncs the
// directory: a crash at any moment leaves either the old file or the new one.
// Temporaries a killed process left behind are removed by the next owner.
// When a flush fails, the old file and the values in memory are kept and a
// later flush tries again.
class JsonFileStore final : public SettingsStore {
public:
    explicit JsonFileStore(std::string path);
    ~JsonFileStore() override;
    JsonFileStore(const JsonFileStore&) = delete;
    JsonFileStore& operator=(const JsonFileStore&) = delete;

    const std::string& path() const { return m_path; }

protected:
    std::optional<SettingValue> findValue(std::string_view key) const override;
    void storeValue(std::string key, SettingValue value) override;
    std::optional<std::string> persistValues() override;
    std::vector<std::pair<std::string, SettingValue>> allValues() const override;

private:
    using ValueMap = std::map<std::string, SettingValue, std::less<>>;

    void lock();
    void load();
    // Reads each entry of the file's text into `values`, logging and
    // counting in `problems` whatever is dropped or ignored. Returns why the
    // text holds nothing usable at all, or nothing.
    std::string readEntries(std::string_view text, ValueMap& values, int& problems) const;
    void removeStaleTemporaries() const;
    // For a file that can't be read: renames it to PATH.corrupt-N.
    void moveAside(const std::string& reason);
    // For a file read whole: copies its bytes to PATH.corrupt-N, created
    // exclusively. The copy's path, or nothing (with `failure` set).
    std::optional<std::string> keepCopy(const std::string& bytes, std::string& failure) const;
    void refuseWrites(std::string reason);
    // The values as the file's JSON text, or why they can't be written.
    std::optional<std::string> serialized(std::string& failure) const;
    // Writes `text` to a fresh temporary and renames it over PATH. On failure
    // returns a description of the step that failed.
    std::optional<std::string> replaceFile(const std::string& text) const;
    std::optional<std::string> syncDirectory() const;

    std::string m_path;
    ValueMap m_values;
    int m_lockFd = -1;
    // Why this store never writes its file (another instance owns it, or a
    // damaged file could not be kept aside); empty when it does.
    std::string m_memoryOnlyReason;
};

} // namespace engine
