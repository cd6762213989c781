#pragma once
// Shared by the preset-file fuzz targets. Each input runs twice: as a file's bytes, and as the JSON
// text inside a file (scrambled here first), so that mutations also work on the text's structure.
// A refused file must leave every byte a file may change as it was; the harness aborts otherwise.
//
// Seeds: when the corpus folder given on the command line is empty, LLVMFuzzerInitialize fills it
// with files the program's own writer made (plain and locked), in both forms.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/system_rows.h"
#include "model/default_image.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/parameter_image.h"
#include "presets/file_scramble.h"
#include "presets/preset_state.h"

namespace preset_fuzz {

// Everything a read may change, as bytes.
inline std::vector<std::uint8_t> ProgramBytes()
{
    std::vector<std::uint8_t> b(LiveParameterImage, LiveParameterImage + ImageSize);
    b.insert(b.end(), PresetImages, PresetImages + sizeof PresetImages);
    for (const std::uint8_t* row : {SystemRows.inputRow, SystemRows.levelRow, SystemRows.speakerRow1,
                                    SystemRows.speakerRow2, SystemRows.optionRow})
        b.insert(b.end(), row, row + SystemRowSize);
    b.insert(b.end(), SystemRows.modeTable, SystemRows.modeTable + ModeTableSize);
    b.push_back(SystemRows.currentPreset);
    b.insert(b.end(), CurrentPresetRowTail.begin(), CurrentPresetRowTail.end());
    b.push_back(static_cast<std::uint8_t>(StateFlags[StateDataLockOn].load()));
    return b;
}

// A start-up world with a few marks, so that a partial store would show.
inline void StartWorld()
{
    BuildDefaultImage();
    LiveParameterImage[LockMarkerOffset] = LockMarkerOpen;
    SystemRows.currentPreset = 2;
    StateFlags[StateDataLockOn] = 0;
    LockPassword.Set("Ab3#x9");
}

// Runs read on the bytes and on the text form of the input; aborts when a refusal changed anything.
inline void RunBothForms(const std::uint8_t* data, std::size_t size, const std::function<bool(const std::uint8_t*, std::size_t)>& read)
{
    std::vector<std::uint8_t> text(data, data + size);
    ScrambleFileBytes(text.data(), text.size());
    for (const std::uint8_t* bytes : {data, static_cast<const std::uint8_t*>(text.data())}) {
        const std::vector<std::uint8_t> before = ProgramBytes();
        if (!read(bytes, size) && ProgramBytes() != before) std::abort();
    }
}

// The corpus folder of the command line (the first argument that is not a flag), when it exists
// and holds no file yet.
inline std::string EmptyCorpus(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        std::error_code e;
        if (!std::filesystem::is_directory(argv[i], e)) return {};
        return std::filesystem::is_empty(argv[i], e) ? std::string(argv[i]) : std::string();
    }
    return {};
}

// Writes a file the program wrote into the corpus, as written and as its text.
inline void WriteSeed(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& file)
{
    std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::vector<std::uint8_t> text = file;
    ScrambleFileBytes(text.data(), text.size());
    std::ofstream(dir + "/" + name + ".txt", std::ios::binary).write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size()));
}

}  // namespace preset_fuzz
