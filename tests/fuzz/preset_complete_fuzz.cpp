// Complete preset files (the live image and six machine presets) through the reader of the "Load
// All Presets" road. A refused file changes nothing.
#include "fuzz/preset_fuzz_harness.h"
#include "presets/preset_json_file.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    preset_fuzz::StartWorld();
    const std::string corpus = preset_fuzz::EmptyCorpus(*argc, *argv);
    if (corpus.empty()) return 0;
    CPresetJsonFile file;
    for (int s = 0; s < PresetSlotCount; ++s) std::memcpy(PresetImages + s * ImageSize, "MEMORY", 6);
    preset_fuzz::WriteSeed(corpus, "plain.qpja", file.WriteCompleteBytes());
    StateFlags[StateDataLockOn] = 1;
    preset_fuzz::WriteSeed(corpus, "locked.qpja", file.WriteCompleteBytes());
    preset_fuzz::StartWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CPresetJsonFile file;
    preset_fuzz::RunBothForms(data, size, [](const std::uint8_t* b, std::size_t n) { return file.ReadCompleteBytes(b, n); });
    return 0;
}
