// Single preset files, as another person's machine may deliver them, through the reader of the
// "Load PC Presets File" road. A refused file changes nothing.
#include "fuzz/preset_fuzz_harness.h"
#include "presets/preset_json_file.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    preset_fuzz::StartWorld();
    const std::string corpus = preset_fuzz::EmptyCorpus(*argc, *argv);
    if (corpus.empty()) return 0;
    CPresetJsonFile file;
    preset_fuzz::WriteSeed(corpus, "plain.qpjs", file.WriteSingleBytes());
    StateFlags[StateDataLockOn] = 1;
    preset_fuzz::WriteSeed(corpus, "locked.qpjs", file.WriteSingleBytes());
    preset_fuzz::StartWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CPresetJsonFile file;
    preset_fuzz::RunBothForms(data, size, [](const std::uint8_t* b, std::size_t n) { return file.ReadSingleBytes(b, n); });
    return 0;
}
