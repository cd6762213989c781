// The default-data file of a factory reset, damaged on disk: the reset road finds the file in the
// documents folder and reads it. A file that does not read passes silently and changes nothing.
#include <unistd.h>

#include "fuzz/preset_fuzz_harness.h"
#include "presets/default_data.h"
#include "files/file_bytes.h"
#include "presets/preset_commands.h"
#include "presets/preset_link_port.h"

namespace {

// A port that reports no device and counts SendAllPresets calls; every other call does nothing.
class QuietLink : public PresetLinkPort {
public:
    bool DeviceConnected() const override { return false; }
    void ReadLiveImage(int) override {}
    void SendLiveImage(int, bool) override {}
    void SendAllPresets() override { ++sends; }
    void ReadAllPresets() override {}
    void SendSystemItem(int, int) override {}
    void SendPresetNameAndClearCurrent(int) override {}
    void AppendSystemWrite(int, int) override {}
    int sends = 0;
};

// A host whose folder setting and documents folder both give the one folder it was built with,
// whose file chooser always declines, and which counts LoadModelFromImage calls.
class QuietView : public PresetCommandHost {
public:
    explicit QuietView(std::string documents) : documents_(std::move(documents)) {}
    bool ChooseFile(int, bool, const std::string&, const std::string&, std::string&) override { return false; }
    std::string ReadFolderSetting(int) override { return documents_; }
    void WriteFolderSetting(int, const std::string&) override {}
    std::string DocumentsFolder() override { return documents_; }
    // Aborting turns any message the road shows into a crash the fuzzer reports.
    void ShowMessage(const std::string&, int) override { std::abort(); }  // the road shows none
    void StoreModelToImage() override {}
    void LoadModelFromImage() override { ++loads; }
    void ApplyLinkStateFromImage() override {}
    void RebuildSpeakerPositions() override {}
    void AfterImageLoaded() override {}
    void SelectInputSource(int source, bool) override
    {
        // A damaged file that leads to an input source outside 0 to 6 aborts here, so it shows up
        // as a crash.
        if (source < 0 || source > 6) std::abort();
    }
    void ApplyStereoMode() override {}
    void RefreshAllPanels() override {}
    void FixSelectionAfterLoad() override {}
    void StartEchoHold() override {}
    void PostLockStateChanged() override {}
    void ShowPresetNameDisplay(const std::string&, bool) override {}
    bool WriteOutputMap(const std::string&) override { return false; }
    bool ReadOutputMap(const std::string&) override { return false; }
    int loads = 0;

private:
    std::string documents_;
};

std::string Documents()
{
    // Made once per process; the pid in the name keeps fuzzing processes that run side by side out
    // of each other's folders.
    static const std::string dir = [] {
        std::string d = std::filesystem::temp_directory_path().string() + "/voxa-default-data-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    preset_fuzz::StartWorld();
    const std::string corpus = preset_fuzz::EmptyCorpus(*argc, *argv);
    // Only when EmptyCorpus gives a folder is the default data's own bytes written there as a
    // seed.
    if (!corpus.empty()) preset_fuzz::WriteSeed(corpus, "default.qpra", DefaultDataBytes());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so one view, link and commands serve every input; view and link are declared first,
    // so they outlive commands.
    static QuietView view(Documents());
    static QuietLink link;
    static PresetCommands commands(view, link);
    static const std::string path = Documents() + "/" + DefaultDataFileName;
    // Writes the default-data file once, before the first input, when no path for it is known yet.
    if (commands.DefaultDataPath().empty()) commands.WriteDefaultDataFile();
    preset_fuzz::RunBothForms(data, size, [&](const std::uint8_t* b, std::size_t n) {
        // A failed write aborts, since the load would otherwise read a stale file.
        if (!WriteFileReplacing(path, b, n)) std::abort();
        const int loads = view.loads;
        commands.LoadDefaultDataFile();
        // True when this load reached LoadModelFromImage, seen as the count having risen.
        return view.loads != loads;
    });
    return 0;
}
