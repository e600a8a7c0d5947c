// The stored-settings file as an earlier run, another program or a damaged
// disk may leave it: it must load without harm, keep only keys that obey the
// store's key rule, and write back what it loaded.

#include "FuzzSupport.h"

#include "engine/base/EventSink.h"
#include "engine/store/JsonFileStore.h"

#include <string>
#include <vector>

namespace {

// Non-empty, no spaces or control characters (a key stays one word of an
// event or listing line).
bool keyObeysTheRule(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

std::string describe(const std::vector<engine::SettingsStore::Entry>& entries) {
    std::string out;
    for (const auto& e : entries)
        out += e.key + " " + e.typeName + " " + e.valueText + "\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A directory of its own, as the store may keep more than the one file.
    static int run = 0;
    const std::filesystem::path dir = fuzz::scratchDir() / ("store-" + std::to_string(++run));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "settings.json").string();
    fuzz::writeFile(path, data, size);

    std::vector<engine::SettingsStore::Entry> loaded;
    {
        engine::JsonFileStore store(path);
        loaded = store.entries();
        for (const auto& entry : loaded)
            FUZZ_CHECK("keys-checked-on-load", keyObeysTheRule(entry.key), "loaded key " + engine::quoted(entry.key));
        // Reads of every type, as the game's readers would make them.
        for (const auto& entry : loaded) {
            (void)store.getInteger(entry.key);
            (void)store.getFloat(entry.key);
            (void)store.getString(entry.key);
        }
        store.flush();
    }
    {
        engine::JsonFileStore again(path);
        FUZZ_CHECK("flush-round-trip", again.entries() == loaded,
                   "loaded\n" + describe(loaded) + "but after a flush\n" + describe(again.entries()));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
