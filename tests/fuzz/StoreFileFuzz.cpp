// The store opens a file of any bytes: as a store, or moved aside for a fresh one; either way
// a value set afterwards saves and reads back.
#include <cstdlib>

#include "engine/store/KeyValueStore.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = FuzzScratch("store");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path(), ec);
    const std::filesystem::path file = dir / "prefs.db";
    WriteInput(file, data, size);
    KeyValueStore store(file, std::chrono::milliseconds(0));
    store.SetInt("fuzz", 7);
    store.Save();
    if (store.FailedSaves() != 0 || store.GetInt("fuzz") != 7) std::abort();
    KeyValueStore again(file, std::chrono::milliseconds(0));
    if (again.GetInt("fuzz") != 7) std::abort();  // what was saved is in the file
    return 0;
}
