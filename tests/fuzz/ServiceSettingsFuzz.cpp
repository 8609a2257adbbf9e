// The bundled settings of the simulated networks: any bytes give settings (defaults where a
// value is missing or wrong) and never an exception.
#include "services/SimulationSettings.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = FuzzScratch("services") / "services.json";
    WriteInput(file, data, size);
    SimulationSettings settings = SimulationSettings::Load(file);
    (void)settings;
    return 0;
}
