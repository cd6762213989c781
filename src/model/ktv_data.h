#pragma once
// The root of the parameter model: the effect, microphone, four music inputs and twelve output
// channels, loaded from and stored into the live image, and the change scan that turns the first
// pending request or dirty item into the next frame for the device.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "model/effect_data.h"
#include "model/ktv_out_data.h"
#include "model/mic_in_data.h"
#include "model/music_in_data.h"
#include "protocol/send_data.h"

class ModelArchive;

// Preset-name state of the change scan. ImageChangedFlag: the live data differ from any stored
// preset (the scan then holds the live name at "Custom"); PresetNameSendPending: the view showed a
// new preset name, the scan clears the current-preset byte and sends the name.
extern std::atomic<int> ImageChangedFlag;
extern std::atomic<int> PresetNameSendPending;

// Each output channel's link group (its own index when it is alone), and the twelve output
// records that a limiter change copies to.
constexpr int ChannelLinkCount = 12;
extern std::array<std::atomic<int>, ChannelLinkCount> ChannelLinkTable;
extern std::array<CKTV_OutData*, ChannelLinkCount> ChannelLinkRecords;
// The L/R link: the stored copy is byte 289 of output row 0.
extern std::atomic<int> LrLinkOn;

// Puts the flags above back to start-up values (tests call it between cases).
void ResetModelState();

// Owns its records; each route builds its records with their identities.
class CKTV_MicRoute {
public:
    CKTV_MicRoute();
    int GetSize() const { return 1; }
    CMIC_InData* GetAt(int i) { return i == 0 ? mic_.get() : nullptr; }
    void Serialize(ModelArchive& archive);

private:
    std::unique_ptr<CMIC_InData> mic_;
};

class CKTV_MusicRoute {
public:
    static constexpr int Count = InputRowCount;
    CKTV_MusicRoute();
    int GetSize() const { return Count; }
    CMusic_InData* GetAt(int i) { return i >= 0 && i < Count ? records_[static_cast<std::size_t>(i)].get() : nullptr; }
    void Serialize(ModelArchive& archive);

private:
    std::array<std::unique_ptr<CMusic_InData>, Count> records_;
};

class CKTV_OutRoute {
public:
    static constexpr int Count = OutputRowCount;
    CKTV_OutRoute();
    int GetSize() const { return Count; }
    CKTV_OutData* GetAt(int i) { return i >= 0 && i < Count ? records_[static_cast<std::size_t>(i)].get() : nullptr; }
    void Serialize(ModelArchive& archive);

private:
    std::array<std::unique_ptr<CKTV_OutData>, Count> records_;
};

class CKTV_Data {
public:
    // Builds every record and then the link table.
    CKTV_Data();
    virtual ~CKTV_Data();
    CKTV_Data(const CKTV_Data&) = delete;
    CKTV_Data& operator=(const CKTV_Data&) = delete;

    CEffect_Data& GetEffect() { return effect_; }
    // Null for an index outside the route (callers skip).
    CMIC_InData* GetMicInput(int i) { return micRoute_.GetAt(i); }
    CMusic_InData* GetMusicInput(int i) { return musicRoute_.GetAt(i); }
    CKTV_OutData* GetOutput(int i) { return outRoute_.GetAt(i); }

    // Loads every record from a 5000-byte image; the effect only for selector 0 or 6. Marks
    // nothing. Null changes nothing.
    void LoadFromImage(const std::uint8_t* image, int selector);
    // Stores every record into LiveParameterImage; queues nothing.
    void StoreToImage();
    // Clears every record's marks (filters mid-step stay marked), StateFlags[StateRequestLevelRow] :=
    // value, StateFlags[StateRequestInputRow] := 0.
    void SetAllDirty(int value);
    void BuildChannelLinkTable();
    void LayoutOutputCurves(const GraphRect& rect);
    void LayoutInputCurves(const GraphRect& rect);
    // The next frame for the send queue: the first pending request or dirty item, else the idle
    // poll. Never null.
    SendItemPtr NextCommand();
    void SaveCrossoverTable();
    const std::array<CrossoverRecord, OutputRowCount>& GetCrossoverTable() const { return crossoverTable_; }
    // Replaces the table (an output-map file's load); the records are not touched.
    void SetCrossoverTable(const std::array<CrossoverRecord, OutputRowCount>& table) { crossoverTable_ = table; }
    // The scan's copy of the live preset name.
    const std::string& GetPresetNameText() const { return presetName_; }

    void Serialize(ModelArchive& archive);

private:
    SendItemPtr ScanPresetName();
    SendItemPtr ScanMusic(CMusic_InData& rec);
    SendItemPtr ScanOutput(CKTV_OutData& rec);

    CEffect_Data effect_;
    CKTV_MicRoute micRoute_;
    CKTV_MusicRoute musicRoute_;
    CKTV_OutRoute outRoute_;
    std::string presetName_;
    std::array<CrossoverRecord, OutputRowCount> crossoverTable_{};
};
