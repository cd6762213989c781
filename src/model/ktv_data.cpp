/*
 * Builds the parameter model's routes with their default names and colours, moves every record's
 * values between the shared live image and the records under the model lock, and runs the change
 * scan the send worker calls for each next frame. The scan claims work in a fixed priority:
 * system-row requests, the preset-name request, the preset-name check, then each music input's
 * items, then each output's items. It returns the first frame it finds. Setters queue work by
 * raising marks; LoadFromImage and StoreToImage queue nothing. Any item the scan frames raises
 * ImageChangedFlag, and while it is set later scans hold the live preset name at "Custom".
 */
#include "model/ktv_data.h"

#include "model/curve_colours.h"
#include "model/frame_builders.h"
#include "model/model_archive.h"
#include "model/model_lock.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "protocol/model_messages.h"
#include "protocol/view_port.h"

std::atomic<int> ImageChangedFlag{0};
std::atomic<int> PresetNameSendPending{0};
// Zero-initialised here; ResetModelState and BuildChannelLinkTable set each entry to its own
// index, meaning no channel is in a group with another.
std::array<std::atomic<int>, ChannelLinkCount> ChannelLinkTable{};
std::array<CKTV_OutData*, ChannelLinkCount> ChannelLinkRecords{};
std::atomic<int> LrLinkOn{0};

// A function-local static is built on first use, so every caller gets the same lock whatever the
// order of static initialisation. It is recursive because methods that hold it call record methods
// that take it again; StoreToImage does this, for example.
std::recursive_mutex& ModelLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Only the flags and the identity link table go back to start-up values; ChannelLinkRecords keeps
// whatever pointers it holds.
void ResetModelState()
{
    ImageChangedFlag = 0;
    PresetNameSendPending = 0;
    for (int i = 0; i < ChannelLinkCount; ++i) ChannelLinkTable[static_cast<std::size_t>(i)] = i;
    LrLinkOn = 0;
}

namespace {


// A plain load first: a clean scan then reads its ~560 marks without a single read-modify-write. A
// mark set just after the load is seen by the next pass.
bool ClaimBand(CFilter* band) { return band && band->IsDirty() && band->ClaimSend(); }

// Default display name and colour that a route's constructor gives the record at the same index.
struct Identity {
    const char* name;
    std::uint32_t colour;
};

constexpr Identity MusicIdentity[CKTV_MusicRoute::Count] = {
    {"Music 1", Rgb(0, 255, 255)},
    {"Music 2", Rgb(223, 18, 123)},
    {"Music 3", Rgb(2, 123, 192)},
    {"Music 4", Rgb(255, 255, 0)},
};

// Entries 6 to 11 have an empty name, so those outputs start unnamed.
constexpr Identity OutputIdentity[CKTV_OutRoute::Count] = {
    {"FL", Rgb(255, 0, 0)},       {"FR", Rgb(0, 192, 0)},        {"SL", Rgb(128, 128, 192)},
    {"SR", Rgb(255, 64, 255)},    {"Center", Rgb(0, 192, 192)},  {"ULF", Rgb(192, 168, 0)},
    {"", Rgb(125, 128, 0)},       {"", Rgb(0, 0, 255)},          {"", Rgb(125, 128, 0)},
    {"", Rgb(0, 0, 255)},         {"", Rgb(0, 40, 200)},         {"", Rgb(40, 0, 150)},
};

// The idle poll is an item write frame of the idle class for channel 0, item 0.
SendItemPtr IdlePoll() { return BuildItemWriteFrame(ClassIdlePoll, 0, 0); }

// A builder refuses only arguments outside the image; the scan still owes the worker a frame.
SendItemPtr OrIdle(SendItemPtr frame) { return frame ? frame : IdlePoll(); }

// An item the scan sends makes the live data differ from every stored preset.
SendItemPtr Changed(SendItemPtr frame)
{
    ImageChangedFlag = 1;
    return OrIdle(std::move(frame));
}

// The first band of the record whose mark the scan claims, stored and framed; null when none.
template <class Record>
SendItemPtr ScanBands(Record& rec)
{
    CKTVEQ& eq = rec.GetEq();
    // Only the bands 0 to BandItemCount-1 are scanned, not the crossover pair after them. At most
    // one band goes out per call, and the frame's item number is the filter's stored index rather
    // than j.
    for (int j = 0; j < BandItemCount; ++j) {
        CFilter* band = eq.GetAt(j);
        if (ClaimBand(band)) return Changed(rec.StoreBandItem(j, band->GetIndex()));
    }
    return nullptr;
}

}  // namespace

// ---- routes

CKTV_MicRoute::CKTV_MicRoute() : mic_(std::make_unique<CMIC_InData>())
{
    mic_->SetColor(Rgb(255, 128, 51));
    mic_->SetCurveColor(MicCurveColours[0]);
    mic_->SetName("Mic 1");
    mic_->SetChannelIndex(0);
}

void CKTV_MicRoute::Serialize(ModelArchive& archive) { mic_->Serialize(archive); }

CKTV_MusicRoute::CKTV_MusicRoute()
{
    for (int i = 0; i < Count; ++i) {
        auto rec = std::make_unique<CMusic_InData>();
        rec->SetColor(MusicIdentity[i].colour);
        rec->SetCurveColor(MusicCurveColours[static_cast<std::size_t>(i)]);
        rec->SetName(MusicIdentity[i].name);
        // Only the first music input starts at gain 450; the others keep the record's default
        // gain.
        if (i == 0) rec->SetGain(450);
        rec->SetChannelIndex(i);
        records_[static_cast<std::size_t>(i)] = std::move(rec);
    }
}

void CKTV_MusicRoute::Serialize(ModelArchive& archive)
{
    for (auto& rec : records_) rec->Serialize(archive);
}

CKTV_OutRoute::CKTV_OutRoute()
{
    for (int i = 0; i < Count; ++i) {
        auto rec = std::make_unique<CKTV_OutData>();
        rec->SetColor(OutputIdentity[i].colour);
        rec->SetCurveColor(OutputCurveColours[static_cast<std::size_t>(i)]);
        rec->SetName(OutputIdentity[i].name);
        // ApplySpeakerType sets the default crossover pair for the position SpeakerAssignment
        // gives this channel, with the setters' mark argument true.
        rec->ApplySpeakerType(SpeakerAssignment(i));
        // Besides fixing which row of the image the record reads and writes, this picks the
        // default left or right input for channels 0 to 5.
        rec->SetChannelIndex(i);
        records_[static_cast<std::size_t>(i)] = std::move(rec);
    }
}

void CKTV_OutRoute::Serialize(ModelArchive& archive)
{
    for (auto& rec : records_) rec->Serialize(archive);
}

// ---- root

CKTV_Data::CKTV_Data() { BuildChannelLinkTable(); }

CKTV_Data::~CKTV_Data()
{
    // The link table must not keep pointers to records that are going away.
    for (int i = 0; i < ChannelLinkCount; ++i)
        if (ChannelLinkRecords[static_cast<std::size_t>(i)] == outRoute_.GetAt(i))
            ChannelLinkRecords[static_cast<std::size_t>(i)] = nullptr;
}

// Every record but the effect is always loaded; the effect block only when selector is 0 or 6.
// While the lock is held the scan's try_lock fails and it returns idle polls, so it never claims a
// half-loaded record.
void CKTV_Data::LoadFromImage(const std::uint8_t* image, int selector)
{
    if (!image) return;
    std::lock_guard hold(ModelLock());
    if (selector == 0 || selector == 6) effect_.LoadFromRecord(image + EffectOffset);
    micRoute_.GetAt(0)->LoadFromRow(image + MicRowOffset);
    for (int i = 0; i < CKTV_MusicRoute::Count; ++i) musicRoute_.GetAt(i)->LoadFromRow(image + InputRowStart(i));
    for (int j = 0; j < CKTV_OutRoute::Count; ++j) outRoute_.GetAt(j)->LoadFromRow(image + OutputRowStart(j));
}

void CKTV_Data::StoreToImage()
{
    std::lock_guard hold(ModelLock());
    effect_.StoreToImage();
    micRoute_.GetAt(0)->StoreToImage();
    for (int i = 0; i < CKTV_MusicRoute::Count; ++i) musicRoute_.GetAt(i)->StoreToImage();
    for (int j = 0; j < CKTV_OutRoute::Count; ++j) outRoute_.GetAt(j)->StoreToImage();
}

// The record marks change inside the lock, but the two request flags are written after it is
// released. With value 1 the level row is the scan's first request; the input-row request is
// always cleared.
void CKTV_Data::SetAllDirty(int value)
{
    {
        std::lock_guard hold(ModelLock());
        effect_.SetAllDirty(value);
        micRoute_.GetAt(0)->ResetDirty(value);
        for (int i = 0; i < CKTV_MusicRoute::Count; ++i) musicRoute_.GetAt(i)->ResetDirty(value);
        for (int j = 0; j < CKTV_OutRoute::Count; ++j) outRoute_.GetAt(j)->ResetDirty(value);
    }
    StateFlags[StateRequestLevelRow] = value;
    StateFlags[StateRequestInputRow] = 0;
}

void CKTV_Data::BuildChannelLinkTable()
{
    for (int i = 0; i < ChannelLinkCount; ++i) {
        ChannelLinkTable[static_cast<std::size_t>(i)] = i;
        ChannelLinkRecords[static_cast<std::size_t>(i)] = outRoute_.GetAt(i);
    }
    // LrLinkOn comes from the live image at build time, not from any record.
    LrLinkOn = LiveParameterImage[LrLinkFlagOffset];
}

void CKTV_Data::LayoutOutputCurves(const GraphRect& rect)
{
    for (int j = 0; j < CKTV_OutRoute::Count; ++j) outRoute_.GetAt(j)->LayoutCurve(rect);
}

void CKTV_Data::LayoutInputCurves(const GraphRect& rect)
{
    for (int i = 0; i < CKTV_MusicRoute::Count; ++i) musicRoute_.GetAt(i)->LayoutCurve(rect);
}

// Snapshots each output's sent crossover frequencies, types and slopes into the table.
void CKTV_Data::SaveCrossoverTable()
{
    for (int j = 0; j < CKTV_OutRoute::Count; ++j) outRoute_.GetAt(j)->GetCrossover(crossoverTable_[static_cast<std::size_t>(j)]);
}

// Loading runs through this same function, so reordering these calls changes the archive layout
// and breaks archives already written.
void CKTV_Data::Serialize(ModelArchive& archive)
{
    effect_.Serialize(archive);
    micRoute_.Serialize(archive);
    musicRoute_.Serialize(archive);
    outRoute_.Serialize(archive);
}

// ---- the change scan

SendItemPtr CKTV_Data::NextCommand()
{
    // A load or a whole-row store on the UI thread holds the model for a moment: poll meanwhile.
    std::unique_lock hold(ModelLock(), std::try_to_lock);
    // Without the lock nothing is claimed, so no mark is lost while a load or store runs.
    if (!hold.owns_lock()) return IdlePoll();

    // Each ClaimMark clears its flag, so one call sends one row and the next call moves on. If the
    // builder refuses, the idle poll goes out and the claimed request is not retried.
    if (ClaimMark(StateFlags[StateRequestLevelRow])) return OrIdle(BuildSystemWriteFrame(SysLevelRow, 0));
    if (ClaimMark(StateFlags[StateRequestOptionRow])) return OrIdle(BuildSystemWriteFrame(SysOptionRow, 0));
    if (ClaimMark(StateFlags[StateRequestInputRow])) return OrIdle(BuildSystemWriteFrame(SysInputRow, 0));
    if (ClaimMark(PresetNameSendPending)) {
        // The current-preset byte is cleared before the name frame is built.
        SystemRows.currentPreset = 0;
        return OrIdle(BuildSystemWriteFrame(SysPresetName, 0));
    }
    // ImageChangedFlag is not cleared here, so the check runs on every call while it is set. When
    // the check has nothing to send, the scan falls through to the records.
    if (ImageChangedFlag.load()) {
        if (SendItemPtr frame = ScanPresetName()) return frame;
    }
    // Music inputs come before outputs, each in index order. A record with many pending marks
    // delays every later record until all of its marks are claimed.
    for (int i = 0; i < CKTV_MusicRoute::Count; ++i)
        if (SendItemPtr frame = ScanMusic(*musicRoute_.GetAt(i))) return frame;
    for (int j = 0; j < CKTV_OutRoute::Count; ++j)
        if (SendItemPtr frame = ScanOutput(*outRoute_.GetAt(j))) return frame;
    return IdlePoll();
}

// While the live data differ from every stored preset, the device and the view must show the name
// "Custom".
SendItemPtr CKTV_Data::ScanPresetName()
{
    // There are three cases. A live name other than "Custom" is overwritten in the image and sent.
    // A name already "Custom" with a nonzero current preset is sent to clear that preset.
    // Otherwise the name is sent only if the view still shows another name. Once none of these
    // holds, the check returns null.
    presetName_ = FieldToString(LiveParameterImage + PresetNameOffset, PresetNameSize);
    bool send = false;
    if (presetName_ != CustomPresetName) {
        StringToField(LiveParameterImage + PresetNameOffset, PresetNameSize, CustomPresetName);
        send = true;
    } else if (SystemRows.currentPreset != 0) {
        send = true;
    } else if (ShownPresetName.Get() != CustomPresetName) {
        ShownPresetName.Set(CustomPresetName);
        StringToField(LiveParameterImage + PresetNameOffset, PresetNameSize, CustomPresetName);
        send = true;
    }
    if (!send) return nullptr;
    // The view is told in each of the three cases, before the frame is built.
    MainViewPort().PostToView(WM_PRESET_NAME_CHANGED, 0, 0);
    return OrIdle(BuildSystemWriteFrame(SysPresetName, 0));
}

SendItemPtr CKTV_Data::ScanMusic(CMusic_InData& rec)
{
    // Order is basic item, then level, then bands. The true argument asks the store for a frame as
    // well as the image write.
    if (rec.ClaimBasic()) return Changed(rec.StoreBasicItem(true));
    if (rec.ClaimLevel()) return Changed(rec.StoreLevelItem(true));
    return ScanBands(rec);
}

SendItemPtr CKTV_Data::ScanOutput(CKTV_OutData& rec)
{
    // The name is framed with no image write here.
    if (rec.ClaimName()) return Changed(rec.SendNameItem());
    if (rec.ClaimBasic()) return Changed(rec.StoreBasicItem(true));
    if (rec.ClaimLimiter()) return Changed(rec.StoreLimiterItem(true));
    auto crossover = [&rec]() { return rec.ClaimCrossover() ? Changed(rec.StoreCrossoverItem(true)) : nullptr; };
    auto mixLow = [&rec]() { return rec.ClaimMixLow() ? Changed(rec.StoreMixItemLow(true)) : nullptr; };
    auto mixHigh = [&rec]() { return rec.ClaimMixHigh() ? Changed(rec.StoreMixItemHigh(true)) : nullptr; };
    // StateMixBeforeCrossover chooses whether the two mix items or the crossover go first. The
    // lambdas keep each claim lazy, so only the first pending item in the chosen order is claimed.
    if (StateFlags[StateMixBeforeCrossover].load() == 0) {
        if (SendItemPtr f = crossover()) return f;
        if (SendItemPtr f = mixLow()) return f;
        if (SendItemPtr f = mixHigh()) return f;
    } else {
        if (SendItemPtr f = mixLow()) return f;
        if (SendItemPtr f = mixHigh()) return f;
        if (SendItemPtr f = crossover()) return f;
    }
    return ScanBands(rec);
}
