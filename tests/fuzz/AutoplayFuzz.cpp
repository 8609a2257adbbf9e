// The autoplay reader takes any text: a script, or one AutoplayError.
#include "app/Autoplay.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (FuzzScratch("autoplay"), true);
    (void)quiet;
    try {
        Autoplay script = Autoplay::Parse(InputText(data, size), "fuzz.json");
        (void)script.Finished(0);
    } catch (const AutoplayError&) {
    }
    return 0;
}
