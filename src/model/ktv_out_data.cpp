/*
 * Holds one output channel's parameters as atomics. Each setter stores a value and raises the mark
 * of the item it lives in: basic, limiter, low or high mix, name, input group, or the filters' own
 * marks. The change scan claims a mark and calls the matching Store…Item, which writes that item's
 * bytes into this channel's row of the live image under the model lock and builds its frame.
 * LoadFromRow reads a whole row without marking; StoreToImage writes every item at once. Limiter
 * changes copy to linked channels, speaker positions pick a default crossover pair, and the Format
 * methods give display texts.
 */
#include "model/ktv_out_data.h"

#include <cstdio>

#include "model/channel_links.h"
#include "model/frame_builders.h"
#include "model/ktv_data.h"
#include "model/model_archive.h"
#include "model/model_lock.h"
#include "model/names.h"
#include "model/record_texts.h"
#include "model/shared_state.h"
#include "model/value_tables.h"

namespace {

// Default crossover pair of a speaker position: {high-pass, low-pass} in Hz.
struct CrossoverPair {
    int hp;
    int lp;
};

// Positions fall into groups sharing a pair. For example, position 3 gives a 70 Hz high-pass and a
// 320 Hz low-pass; any unlisted position, 0 included, gives 20 to 20000 Hz.
CrossoverPair SpeakerCrossover(int position)
{
    switch (position) {
    case 1: case 7: case 13: case 16: case 19: return {3400, 20000};
    case 2: case 8: return {600, 1900};
    case 3: case 9: case 14: case 17: case 20: return {70, 320};
    case 4: case 10: return {600, 20000};
    case 5: case 11: return {70, 1900};
    case 6: case 12: case 15: case 18: case 21: return {70, 20000};
    case 22: case 23: case 24: return {27, 55};
    default: return {20, 20000};
    }
}

// These are exactly the positions whose default high-pass is 3400 Hz; they get drag style 11, all
// others 12.
bool IsTweeterPosition(int position)
{
    return position == 1 || position == 7 || position == 13 || position == 16 || position == 19;
}

std::string Printf(const char* format, double value)
{
    // snprintf truncates to 63 characters and always terminates the text.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string PrintInt(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

CKTV_OutData::CKTV_OutData()
{
    // Each mix level starts at 100. The eq gets the bands 0 to BandItemCount-1 and then the pair,
    // whose filters carry ItemCrossover as their index.
    for (auto& m : mix_) m.store(100);
    eq_.CreateOutputSet(BandItemCount - 1, ItemCrossover, 9, 20, 20000);
}

void CKTV_OutData::SetChannelIndex(int channel)
{
    channel_ = channel;
    // Channels 0, 2 and 4 default to the left input, and 1, 3 and 5 to the right; other channels
    // keep the fields as they were.
    if (channel == 0 || channel == 2 || channel == 4) {
        inLeft_ = 1;
        inLeftOff_ = 0;
    }
    if (channel == 1 || channel == 3 || channel == 5) {
        inRight_ = 1;
        inRightOff_ = 0;
    }
}

void CKTV_OutData::SetOutputOn(std::uint8_t on)
{
    on_.store(on);
    MarkDirty(basicDirty_);
}

void CKTV_OutData::SetPolarity(std::uint8_t polarity)
{
    polarity_.store(polarity);
    MarkDirty(basicDirty_);
}

void CKTV_OutData::SetGain(std::int16_t gain)
{
    gain_.store(gain);
    // Gain 0 is the off state. gainOff_ follows every gain store; when it is set, WriteBasic
    // writes 0 and FormatGain shows -60.0dB.
    gainOff_.store(gain == 0 ? 1 : 0);
    MarkDirty(basicDirty_);
}

void CKTV_OutData::SetDelay(std::int16_t delay)
{
    delay_.store(delay);
    MarkDirty(basicDirty_);
}

void CKTV_OutData::SetEqMode(std::uint8_t mode)
{
    eqMode_.store(mode);
    eq_.SetLabelMode(BandItemCount, mode);
    MarkDirty(basicDirty_);
}

void CKTV_OutData::CopyLimiterToLinked()
{
    // The record itself is skipped, so only the other channels in the group are copied and marked.
    // All three limiter values are copied, not just the one that changed.
    ForEachLinkedRecord(channel_, [this](int, CKTV_OutData& other) {
        if (&other == this) return;
        other.limiterThreshold_.store(limiterThreshold_.load());
        other.limiterAttack_.store(limiterAttack_.load());
        other.limiterRelease_.store(limiterRelease_.load());
        MarkDirty(other.limiterDirty_);
    });
}

void CKTV_OutData::SetLimiterThreshold(std::int16_t value)
{
    // An unchanged value returns before any store, copy or mark, so repeating a value queues
    // nothing.
    if (limiterThreshold_.load() == value) return;
    limiterThreshold_.store(value);
    CopyLimiterToLinked();
    MarkDirty(limiterDirty_);
}

void CKTV_OutData::SetLimiterAttack(std::int16_t value)
{
    if (limiterAttack_.load() == value) return;
    limiterAttack_.store(value);
    MarkDirty(limiterDirty_);
}

void CKTV_OutData::SetLimiterRelease(std::int16_t value)
{
    if (limiterRelease_.load() == value) return;
    limiterRelease_.store(value);
    CopyLimiterToLinked();
    MarkDirty(limiterDirty_);
}

void CKTV_OutData::SetMixLevel(int n, std::uint8_t level)
{
    // n counts from 1: levels 1 to 8 belong to the low mix item and the rest to the high one. For
    // example, n = 9 writes mix_[8] and marks the high item.
    if (n < 1 || n > MixLevelCount) return;
    auto& slot = mix_[static_cast<std::size_t>(n - 1)];
    if (slot.load() == level) return;
    slot.store(level);
    MarkDirty(n <= 8 ? mixLowDirty_ : mixHighDirty_);
}

int CKTV_OutData::GetMixLevel(int n) const
{
    if (n < 1 || n > MixLevelCount) return 0;
    return mix_[static_cast<std::size_t>(n - 1)].load();
}

void CKTV_OutData::SetName(const std::string& name)
{
    name_ = name;
    MarkDirty(nameDirty_);
}

void CKTV_OutData::SetInLeftOff(int flag)
{
    inLeftOff_ = flag;
    // The on value is the inverse of the flag: flag 0 sets it to 1, any other flag sets it to 0.
    inLeft_ = flag == 0 ? 1 : 0;
    MarkDirty(inputGroupDirty_);
}

void CKTV_OutData::SetInRightOff(int flag)
{
    inRightOff_ = flag;
    inRight_ = flag == 0 ? 1 : 0;
    MarkDirty(inputGroupDirty_);
}

void CKTV_OutData::SetSpeakerType(int position)
{
    speakerPosition_.store(static_cast<std::uint8_t>(position));
    // Only the position and the high-pass drag style change; unlike ApplySpeakerType, both
    // crossover frequencies are left alone.
    if (CFilter* hp = GetHighPass()) hp->SetDragStyle(IsTweeterPosition(position) ? 11 : 12);
}

void CKTV_OutData::ApplySpeakerType(int position)
{
    speakerPosition_.store(static_cast<std::uint8_t>(position));
    const CrossoverPair pair = SpeakerCrossover(position);
    CFilter* hp = GetHighPass();
    CFilter* lp = GetLowPass();
    if (!hp || !lp) return;
    hp->SetDragStyle(IsTweeterPosition(position) ? 11 : 12);
    // Each crossover setter runs with the mark argument true. For example, position 2 sets 600 Hz
    // and 1900 Hz, both Bessel with slope 1.
    hp->SetFreq(pair.hp, true);
    hp->SetXoverType(CrossoverBessel, true);
    hp->SetSlope(1, true);
    lp->SetFreq(pair.lp, true);
    lp->SetXoverType(CrossoverBessel, true);
    lp->SetSlope(1, true);
}

void CKTV_OutData::ResetDirty(int value)
{
    // The lock is taken here too; because it is recursive, SetAllDirty can call this while already
    // holding it. The filters take the value through StepAllSentFreq.
    std::lock_guard hold(ModelLock());
    inputGroupDirty_.store(value);
    basicDirty_.store(value);
    limiterDirty_.store(value);
    mixHighDirty_.store(value);
    mixLowDirty_.store(value);
    eq_.StepAllSentFreq(value);
}

void CKTV_OutData::BypassAllBands(int on) { eq_.SetGroupBypass(eq_.GetCount(), on); }

int CKTV_OutData::UpdateAllBypassed() { return UpdateBypassed(eq_.GetCount()); }

void CKTV_OutData::CopyEqFrom(CKTV_OutData& other)
{
    if (&other == this) return;
    eq_.CopyFrom(other.eq_);
    // The gain itself is not copied: gainOff_ is recomputed from this record's own gain. The eq
    // mode and label mode follow the source before the curve is redrawn.
    gainOff_.store(gain_.load() == 0 ? 1 : 0);
    const int mode = other.eqMode_.load();
    eqMode_.store(static_cast<std::uint8_t>(mode));
    eq_.SetLabelMode(BandItemCount, mode);
    UpdateCurve();
}

void CKTV_OutData::LoadCrossover(const CrossoverRecord& record) { eq_.UnpackCrossover(record, false); }

void CKTV_OutData::GetCrossover(CrossoverRecord& out) const { out = eq_.PackCrossover(); }

void CKTV_OutData::GetLimiter(LimiterValues& out) const
{
    out.threshold = limiterThreshold_.load();
    out.attack = limiterAttack_.load();
    out.release = limiterRelease_.load();
}

bool CKTV_OutData::ClaimCrossover()
{
    CFilter* hp = GetHighPass();
    CFilter* lp = GetLowPass();
    if (!hp || !lp) return false;
    // Both are claimed and stepped: one item carries the pair.
    // A plain load before each exchange keeps a clean scan free of read-modify-writes.
    const bool a = hp->IsDirty() && hp->ClaimSend();
    // The two claims are evaluated separately, not with a short-circuit, so claiming the high-pass
    // never leaves the low-pass mark for a second item.
    const bool b = lp->IsDirty() && lp->ClaimSend();
    return a || b;
}

// ---- image and frames

std::uint8_t* CKTV_OutData::Row() const
{
    // A channel outside 0 to OutputRowCount-1 falls back to row 0; channel -1, for example, reads
    // and writes output 0's row.
    const int c = channel_ < 0 || channel_ >= OutputRowCount ? 0 : channel_;
    return LiveParameterImage + OutputRowStart(c);
}

SendItemPtr CKTV_OutData::Frame(int item) const { return BuildItemWriteFrame(ClassOutput, channel_, item); }

void CKTV_OutData::WriteBasic(std::uint8_t* row) const
{
    row[OutRow::On] = on_.load();
    row[OutRow::Polarity] = polarity_.load();
    // While the gain is off, 0 is written whatever gain_ holds.
    WriteI16(row + OutRow::Gain, gainOff_.load() ? 0 : gain_.load());
    WriteI16(row + OutRow::Delay, delay_.load());
    row[OutRow::EqMode] = eqMode_.load();
    row[OutRow::SpeakerPosition] = speakerPosition_.load();
}

void CKTV_OutData::WriteCrossover(std::uint8_t* row) const { eq_.PackCrossover().Write(row + OutRow::Crossover); }

void CKTV_OutData::WriteMix(std::uint8_t* row, int first) const
{
    // first is 0 for levels 1 to 8 and 8 for levels 9 to 16, one byte each; any nonzero first uses
    // the high offset.
    std::uint8_t* at = row + (first == 0 ? OutRow::MixLow : OutRow::MixHigh);
    for (int k = 0; k < 8; ++k) at[k] = mix_[static_cast<std::size_t>(first + k)].load();
}

void CKTV_OutData::WriteLimiter(std::uint8_t* row) const
{
    WriteI16(row + OutRow::LimiterThreshold, limiterThreshold_.load());
    WriteI16(row + OutRow::LimiterAttack, limiterAttack_.load());
    WriteI16(row + OutRow::LimiterRelease, limiterRelease_.load());
}

SendItemPtr CKTV_OutData::StoreBasicItem(bool frame)
{
    std::lock_guard hold(ModelLock());
    WriteBasic(Row());
    return frame ? Frame(ItemBasic) : nullptr;
}

SendItemPtr CKTV_OutData::StoreCrossoverItem(bool frame)
{
    std::lock_guard hold(ModelLock());
    WriteCrossover(Row());
    return frame ? Frame(ItemCrossover) : nullptr;
}

SendItemPtr CKTV_OutData::StoreMixItemLow(bool frame)
{
    std::lock_guard hold(ModelLock());
    WriteMix(Row(), 0);
    return frame ? Frame(ItemMixLow) : nullptr;
}

SendItemPtr CKTV_OutData::StoreMixItemHigh(bool frame)
{
    std::lock_guard hold(ModelLock());
    WriteMix(Row(), 8);
    return frame ? Frame(ItemMixHigh) : nullptr;
}

SendItemPtr CKTV_OutData::StoreLimiterItem(bool frame)
{
    std::lock_guard hold(ModelLock());
    WriteLimiter(Row());
    return frame ? Frame(ItemLimiter) : nullptr;
}

SendItemPtr CKTV_OutData::StoreBandItem(int band, int item)
{
    // Only bands 0 to BandItemCount-1 have items, at byte offset ItemSize times the band. A frame
    // is always built.
    if (band < 0 || band >= BandItemCount) return nullptr;
    std::lock_guard hold(ModelLock());
    eq_.PackBand(band).Write(Row() + ItemSize * band);
    return Frame(item);
}

SendItemPtr CKTV_OutData::SendNameItem() { return Frame(ItemOutputName); }

SendItemPtr CKTV_OutData::SendCrossoverFinal()
{
    std::lock_guard hold(ModelLock());
    CFilter* hp = GetHighPass();
    CFilter* lp = GetLowPass();
    if (hp && lp) {
        // Both sent frequencies are forced to the edited ones before the row is written, so the
        // final item carries where the edit stopped. The steps afterwards leave the filters clean.
        hp->SetSentFreq(hp->GetFreq());
        lp->SetSentFreq(lp->GetFreq());
        WriteCrossover(Row());
        hp->StepSentFreq(0);
        lp->StepSentFreq(0);
    }
    return Frame(ItemCrossover);
}

void CKTV_OutData::StoreToImage()
{
    std::lock_guard hold(ModelLock());
    std::uint8_t* row = Row();
    // The bands fill the row's first BandItemCount items, then the other items go at their own
    // offsets; the name field is not written.
    eq_.PackBands(row, BandItemCount);
    WriteBasic(row);
    WriteCrossover(row);
    WriteLimiter(row);
    WriteMix(row, 0);
    WriteMix(row, 8);
}

void CKTV_OutData::LoadFromRow(const std::uint8_t* row)
{
    if (!row) return;
    std::lock_guard hold(ModelLock());
    // The batch holds every curve until the function returns, after all bands and the crossover
    // are set.
    CurveBatch batch(eq_);
    eq_.UnpackBands(row, BandItemCount);
    name_ = WholeFieldToString(row + OutRow::Name, OutRow::NameSize);
    on_.store(row[OutRow::On]);
    polarity_.store(row[OutRow::Polarity]);
    delay_.store(ReadI16(row + OutRow::Delay));
    const std::int16_t gain = ReadI16(row + OutRow::Gain);
    gain_.store(gain);
    gainOff_.store(gain == 0 ? 1 : 0);
    eqMode_.store(row[OutRow::EqMode]);
    eq_.SetLabelMode(BandItemCount, row[OutRow::EqMode]);
    speakerPosition_.store(row[OutRow::SpeakerPosition]);
    LoadCrossover(CrossoverRecord::Read(row + OutRow::Crossover));
    limiterThreshold_.store(ReadI16(row + OutRow::LimiterThreshold));
    limiterAttack_.store(ReadI16(row + OutRow::LimiterAttack));
    limiterRelease_.store(ReadI16(row + OutRow::LimiterRelease));
    for (int k = 0; k < 8; ++k) mix_[static_cast<std::size_t>(k)].store(row[OutRow::MixLow + k]);
    for (int k = 0; k < 8; ++k) mix_[static_cast<std::size_t>(8 + k)].store(row[OutRow::MixHigh + k]);
}

// ---- graph

// The output graph draws the exact points only.
void CKTV_OutData::UpdateCurve() { curve_.UpdateExact(eq_); }

// ---- archive

void CKTV_OutData::Serialize(ModelArchive& archive)
{
    archive.Text(name_);
    archive.Int(polarity_);
    archive.Int(on_);
    archive.Int(gain_);
    archive.Int(gainOff_);
    archive.Int(delay_);
    archive.Int(eqMode_);
    archive.Int(speakerPosition_);
    archive.Int(limiterThreshold_);
    archive.Int(limiterAttack_);
    archive.Int(limiterRelease_);
    archive.Int(inLeft_);
    archive.Int(inRight_);
    for (auto& m : mix_) archive.Int(m);
    archive.Int(inLeftOff_);
    archive.Int(inRightOff_);
    eq_.Serialize(archive);
}

// ---- texts

std::string CKTV_OutData::FormatGain() const
{
    // The gain code counts 0.1 dB from -60 dB: 600 shows 0.0dB, 450 shows -15.0dB.
    if (gainOff_.load()) return "-60.0dB";
    return Printf("%0.1fdB", gain_.load() * 0.1 - 60);
}

std::string CKTV_OutData::FormatPolarity() const
{
    const bool normal = polarity_.load() == 0;
    // A nonzero language flag picks the first pair of texts instead of the Pol+ and Pol- pair.
    if (LanguageFlag.load() != 0) return normal ? "正相" : "反相";
    return normal ? "Pol+" : "Pol-";
}

std::string CKTV_OutData::FormatOutputOn() const { return OnOffText(on_.load()); }

// For example, 960 steps show 10.0ms.
std::string CKTV_OutData::FormatDelay() const
{
    // The delay is kept in steps of 1/96 ms, as every setter and the device count it.
    return Printf("%0.1fms", delay_.load() / 96.0);
}

std::string CKTV_OutData::FormatLimiterThreshold() const
{
    // The threshold code counts 0.1 dB from -30 dBu: 300 shows 0.0dBu and 0 shows -30.0dBu.
    return Printf("%0.1fdBu", limiterThreshold_.load() * 0.1 - 30);
}

std::string CKTV_OutData::FormatLimiterAttack() const
{
    const int code = limiterAttack_.load();
    // Codes 0 to 6 show tenths from 0.3 to 0.9 ms; higher codes show whole milliseconds from 1.
    // For example, 4 shows 0.7ms, 7 shows 1ms and 20 shows 14ms.
    if (code > 6) return PrintInt("%dms", code - 6);
    return Printf("%0.1fms", (code + 3) * 0.1);
}

std::string CKTV_OutData::FormatLimiterRelease() const
{
    static const char* const texts[] = {"Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32"};
    const int code = limiterRelease_.load();
    // Codes outside 0 to 5 show an empty text.
    return code >= 0 && code <= 5 ? texts[code] : "";
}

std::string CKTV_OutData::FormatInLeft() const { return inLeftOff_ ? "0%" : PrintInt("%d%%", inLeft_); }

std::string CKTV_OutData::FormatInRight() const { return inRightOff_ ? "0%" : PrintInt("%d%%", inRight_); }

// There is no third input assignment on this device; it always reads as off.
std::string CKTV_OutData::FormatInThird() const { return "0%"; }
