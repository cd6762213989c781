/*
 * Keeps one music input's values and mirrors them into that input's row of LiveParameterImage. The
 * setters store an atomic and then raise one of the four dirty marks through MarkDirty. Each
 * Store*Item writes its fields into the row under ModelLock and builds the write frame only when
 * asked. StoreToImage writes the whole row by calling the item stores without frames. LoadFromRow
 * does the reverse and raises no mark. Serialize goes through the name, ten int fields and the
 * equaliser in one fixed order, which loading must match.
 */
#include "model/music_in_data.h"

#include "model/frame_builders.h"
#include "model/model_archive.h"
#include "model/model_lock.h"
#include "model/names.h"
#include "model/record_texts.h"
#include "model/shared_state.h"
#include "model/value_tables.h"

CMusic_InData::CMusic_InData() { eq_.CreateMusicSet(BandItemCount - 1, ItemCrossover, 20000); }

void CMusic_InData::SetOn(int on)
{
    on_.store(on);
    MarkDirty(basicDirty_);
}

void CMusic_InData::SetGain(int gain)
{
    gain_.store(gain);
    MarkDirty(basicDirty_);
}

void CMusic_InData::SetEqMode(int mode)
{
    eqMode_.store(mode);
    // The label mode of the band group changes along with the stored mode, just as LoadFromRow
    // does.
    eq_.SetLabelMode(BandItemCount, mode);
    MarkDirty(basicDirty_);
}

void CMusic_InData::SetLevelDbu(int level)
{
    level_.store(level);
    MarkDirty(levelDirty_);
}

void CMusic_InData::SetName(const std::string& name)
{
    name_ = name;
    MarkDirty(nameDirty_);
}

void CMusic_InData::ResetDirty(int value)
{
    // All four marks and the bands' sent frequencies are reset under one hold of the lock, so a
    // scan that holds it sees either none of the reset or all of it.
    std::lock_guard hold(ModelLock());
    basicDirty_.store(value);
    nameDirty_.store(value);
    levelDirty_.store(value);
    settingsDirty_.store(value);
    eq_.StepAllSentFreq(value);
}

void CMusic_InData::BypassAllBands(int on) { eq_.SetGroupBypass(BandItemCount, on); }

int CMusic_InData::UpdateAllBypassed() { return UpdateBypassed(BandItemCount); }

std::uint8_t* CMusic_InData::Row() const
{
    // A channel outside the input rows falls back to row 0, so the pointer stays inside the image.
    const int c = channel_ < 0 || channel_ >= InputRowCount ? 0 : channel_;
    return LiveParameterImage + InputRowStart(c);
}

SendItemPtr CMusic_InData::Frame(int item) const { return BuildItemWriteFrame(ClassMusic, channel_, item); }

SendItemPtr CMusic_InData::StoreBasicItem(bool frame)
{
    std::lock_guard hold(ModelLock());
    std::uint8_t* row = Row();
    row[InRow::Polarity] = static_cast<std::uint8_t>(polarity_.load());
    row[InRow::EqMode] = static_cast<std::uint8_t>(eqMode_.load());
    row[InRow::On] = static_cast<std::uint8_t>(on_.load());
    WriteI16(row + InRow::Delay, delay_.load());
    // With gainOff_ set the row gets gain 0, the same value GetGain reports; gain_ keeps its
    // value.
    WriteI16(row + InRow::Gain, gainOff_.load() ? 0 : gain_.load());
    return frame ? Frame(ItemBasic) : nullptr;
}

void CMusic_InData::WriteCrossover(std::uint8_t* row)
{
    CFilter* hp = GetHighPass();
    CFilter* lp = GetLowPass();
    if (!hp || !lp) return;
    // The scan never steps a music crossover, so its sent frequency would lag behind the user's
    // setting for good; the row that carries it takes the setting itself.
    hp->SetSentFreq(hp->GetFreq());
    lp->SetSentFreq(lp->GetFreq());
    // The crossover is packed after both sent frequencies are updated, so the row and the sent
    // state agree.
    eq_.PackCrossover().Write(row + InRow::Crossover);
}

SendItemPtr CMusic_InData::StoreCrossoverItem(bool frame)
{
    std::lock_guard hold(ModelLock());
    WriteCrossover(Row());
    return frame ? Frame(ItemCrossover) : nullptr;
}

SendItemPtr CMusic_InData::StoreLevelItem(bool frame)
{
    std::lock_guard hold(ModelLock());
    Row()[InRow::Level] = static_cast<std::uint8_t>(level_.load());
    return frame ? Frame(ItemLevel) : nullptr;
}

SendItemPtr CMusic_InData::StoreItem34(bool frame)
{
    std::lock_guard hold(ModelLock());
    std::uint8_t* row = Row();
    WriteI16(row + InRow::SettingA, settingA_.load());
    row[InRow::SettingB] = static_cast<std::uint8_t>(settingB_.load());
    row[InRow::SettingC] = static_cast<std::uint8_t>(settingC_.load());
    return frame ? Frame(ItemSettings) : nullptr;
}

SendItemPtr CMusic_InData::StoreBandItem(int band, int item)
{
    // The band is checked before the lock is taken; band j goes to byte ItemSize * j of the row,
    // so band 2 starts at 2 * ItemSize.
    if (band < 0 || band >= BandItemCount) return nullptr;
    std::lock_guard hold(ModelLock());
    eq_.PackBand(band).Write(Row() + ItemSize * band);
    return Frame(item);
}

void CMusic_InData::StoreToImage()
{
    std::lock_guard hold(ModelLock());
    std::uint8_t* row = Row();
    // The item stores below take the lock again, which works because ModelLock is recursive; with
    // false they only write the row and build no frame.
    eq_.PackBands(row, BandItemCount);
    // A name that does not fit its 8-byte field is cut between characters rather than refused, so
    // the whole-model store never shows a notice and never leaves a stale name behind.
    StringToField(row + InRow::Name, InRow::NameSize, FitTextToField(name_, InRow::NameSize));
    StoreBasicItem(false);
    StoreCrossoverItem(false);
    StoreItem34(false);
    StoreLevelItem(false);
}

void CMusic_InData::LoadFromRow(const std::uint8_t* row)
{
    if (!row) return;
    std::lock_guard hold(ModelLock());
    CurveBatch batch(eq_);
    eq_.UnpackBands(row, BandItemCount);
    // Values are stored directly instead of through the setters, so a load raises no dirty mark.
    on_.store(row[InRow::On]);
    polarity_.store(row[InRow::Polarity]);
    gain_.store(ReadI16(row + InRow::Gain));
    delay_.store(ReadI16(row + InRow::Delay));
    eqMode_.store(row[InRow::EqMode]);
    // Uses the mode byte from the row, so the band labels follow the loaded mode.
    eq_.SetLabelMode(BandItemCount, row[InRow::EqMode]);
    eq_.UnpackCrossover(CrossoverRecord::Read(row + InRow::Crossover), false);
    level_.store(row[InRow::Level]);
    settingA_.store(ReadI16(row + InRow::SettingA));
    settingB_.store(row[InRow::SettingB]);
    settingC_.store(row[InRow::SettingC]);
}

void CMusic_InData::Serialize(ModelArchive& archive)
{
    archive.Text(name_);
    // Loading reads these fields in this same order; gainOff_ is saved here even though
    // LoadFromRow never reads it from a row.
    for (std::atomic<int>* field : {&on_, &polarity_, &gain_, &eqMode_, &gainOff_, &delay_, &level_, &settingA_,
                                    &settingB_, &settingC_})
        archive.Int(*field);
    eq_.Serialize(archive);
}

// Goes through GetGain, so with gain off the listing shows the text for 0.
std::string CMusic_InData::FormatGain() const { return InputGainText(GetGain()); }

std::string CMusic_InData::FormatOn() const { return OnOffText(on_.load()); }

std::string CMusic_InData::FormatLevelDbu() const { return LevelDbuText(level_.load()); }
