// The configuration file the remote answer comes from: any bytes are one AssetFileError or
// values whose every getter answers with a value or the caller's default.
#include "engine/AssetFile.h"
#include "services/RuntimeConfig.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = FuzzScratch("remote-config") / "remote-config.json";
    WriteInput(file, data, size);
    nlohmann::json values;
    try {
        values = ReadAssetJson(file, file.string());
    } catch (const AssetFileError&) {
        return 0;
    }
    if (!values.is_object()) return 0;
    RuntimeConfig config(values, ConfigOrigin::Remote);
    for (const std::string& key : config.GetKeys()) {
        (void)config.GetBool(key);
        (void)config.GetInt(key);
        (void)config.GetLong(key);
        (void)config.GetFloat(key);
        (void)config.GetString(key);
    }
    return 0;
}
