/*
 * Holds the microphone input's values and keeps them in step with the mic row of
 * LiveParameterImage, the archive and display text. Each setter stores its value and copies
 * SyncedFlag into the dirty flag of its item group. ResetDirty sets all four flags and passes the
 * same value to the equaliser. StoreToImage and LoadFromRow move the whole row in either
 * direction, with the gain's off state derived from a gain of zero. The Store*Item and
 * SendWholeRow methods write part or all of the row first, then build the frame that carries it.
 */
#include "model/mic_in_data.h"

#include <cstdio>

#include "model/frame_builders.h"
#include "model/model_archive.h"
#include "model/names.h"
#include "model/record_texts.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/value_tables.h"

// The equaliser set is created once here, before any load or store uses eq_.
CMIC_InData::CMIC_InData() { eq_.CreateMicSet(MicBandItemCount - 1, MicRow::ItemCrossover, 20000); }

// Copies the current SyncedFlag value instead of a fixed value.
void CMIC_InData::Mark(int& flag) { flag = SyncedFlag.load(); }

void CMIC_InData::SetName(const std::string& name)
{
    // substr keeps at most MicRow::NameSize characters; a shorter name is kept whole.
    name_ = name.substr(0, MicRow::NameSize);
    Mark(nameDirty_);
}

void CMIC_InData::SetLevelStep(int v) { levelStep_ = v; Mark(basicDirty_); }
void CMIC_InData::SetPolarity(int v) { polarity_ = v; Mark(basicDirty_); }
void CMIC_InData::SetMode(int v) { mode_ = v; Mark(basicDirty_); }
void CMIC_InData::SetOn(int v) { on_ = v; Mark(basicDirty_); }
void CMIC_InData::SetDelay(int v) { delay_ = v; Mark(basicDirty_); }
void CMIC_InData::SetGain(int v)
{
    gain_ = v;
    // A gain of 0 sets the off flag, so GetGain and StoreToImage report 0; any other gain clears
    // it.
    gainOff_ = v == 0 ? 1 : 0;
    Mark(basicDirty_);
}
void CMIC_InData::SetLevelDbu(int v) { levelDbu_ = v; Mark(levelDirty_); }
void CMIC_InData::SetSettingA(int v) { settingA_ = v; Mark(settingsDirty_); }
void CMIC_InData::SetSettingB(int v) { settingB_ = v; Mark(settingsDirty_); }
void CMIC_InData::SetSettingC(int v) { settingC_ = v; Mark(settingsDirty_); }

void CMIC_InData::ResetDirty(int value)
{
    basicDirty_ = value;
    nameDirty_ = value;
    levelDirty_ = value;
    settingsDirty_ = value;
    eq_.StepAllSentFreq(value);
}

int CMIC_InData::UpdateAllBypassed() { return UpdateBypassed(eq_.GetCount()); }

std::uint8_t* CMIC_InData::Row() const { return LiveParameterImage + MicRowOffset; }

void CMIC_InData::StoreToImage()
{
    // The band items are packed first, then the byte and 16-bit fields at their MicRow offsets.
    // The name is not written here, only by StoreNameItem.
    std::uint8_t* row = Row();
    eq_.PackBands(row, MicBandItemCount);
    row[MicRow::LevelStep] = static_cast<std::uint8_t>(levelStep_);
    row[MicRow::Polarity] = static_cast<std::uint8_t>(polarity_);
    row[MicRow::Mode] = static_cast<std::uint8_t>(mode_);
    row[MicRow::On] = static_cast<std::uint8_t>(on_);
    WriteI16(row + MicRow::Delay, delay_);
    // With the off flag set, the stored gain is 0 whatever gain_ holds.
    WriteI16(row + MicRow::Gain, gainOff_ ? 0 : gain_);
    eq_.PackCrossover().Write(row + MicRow::Crossover);
    WriteI16(row + MicRow::SettingA, settingA_);
    row[MicRow::SettingB] = static_cast<std::uint8_t>(settingB_);
    row[MicRow::SettingC] = static_cast<std::uint8_t>(settingC_);
    row[MicRow::LevelDbu] = static_cast<std::uint8_t>(levelDbu_);
}

void CMIC_InData::LoadFromRow(const std::uint8_t* row)
{
    if (!row) return;
    // The batch object lives until the function returns, bracketing every filter change below.
    CurveBatch batch(eq_);
    eq_.UnpackBands(row, MicBandItemCount);
    // The name field holds 8 characters with no room for a terminator.
    name_ = WholeFieldToString(row + MicRow::Name, MicRow::NameSize);
    levelStep_ = row[MicRow::LevelStep];
    polarity_ = row[MicRow::Polarity];
    on_ = row[MicRow::On];
    mode_ = row[MicRow::Mode];
    delay_ = ReadI16(row + MicRow::Delay);
    gain_ = ReadI16(row + MicRow::Gain);
    // The off flag is derived, not read: a stored gain of 0 means off.
    gainOff_ = gain_ == 0 ? 1 : 0;
    levelDbu_ = row[MicRow::LevelDbu];
    settingA_ = ReadI16(row + MicRow::SettingA);
    settingB_ = row[MicRow::SettingB];
    settingC_ = row[MicRow::SettingC];
    eq_.UnpackCrossover(CrossoverRecord::Read(row + MicRow::Crossover), true);
}

SendItemPtr CMIC_InData::StoreNameItem(bool frame)
{
    // The name is fitted to the field before it is written into the row. With frame false, only
    // the image changes and null is returned.
    StringToField(Row() + MicRow::Name, MicRow::NameSize, FitTextToField(name_, MicRow::NameSize));
    return frame ? BuildItemWriteFrame(ClassMic, channel_, MicRow::ItemName) : nullptr;
}

SendItemPtr CMIC_InData::StoreBandItem(int band, int item)
{
    // A band outside 0..MicBandItemCount-1 writes nothing and returns null.
    if (band < 0 || band >= MicBandItemCount) return nullptr;
    // Each band takes ItemSize bytes, so band b starts at b * ItemSize in the row.
    eq_.PackBand(band).Write(Row() + ItemSize * band);
    return BuildItemWriteFrame(ClassMic, channel_, item);
}

SendItemPtr CMIC_InData::SendWholeRow()
{
    // The image is refreshed first so the block frame carries the current values.
    StoreToImage();
    return BuildBlockWriteFrame(0, ClassMic, channel_, true);
}

void CMIC_InData::Serialize(ModelArchive& archive)
{
    // The order of these calls fixes the archive layout; gainOff_ is archived alongside gain_.
    archive.Text(name_);
    archive.Int(levelStep_);
    archive.Int(polarity_);
    archive.Int(mode_);
    archive.Int(on_);
    archive.Int(delay_);
    archive.Int(gain_);
    archive.Int(gainOff_);
    archive.Int(levelDbu_);
    archive.Int(settingA_);
    archive.Int(settingB_);
    archive.Int(settingC_);
    eq_.Serialize(archive);
}

std::string CMIC_InData::FormatGain() const { return InputGainText(GetGain()); }

std::string CMIC_InData::FormatOn() const { return OnOffText(on_); }

std::string CMIC_InData::FormatLevelDbu() const { return LevelDbuText(levelDbu_); }

std::string CMIC_InData::FormatLevel() const
{
    // A nonzero LanguageFlag selects the Chinese texts, which pass through UiText. Example:
    // levelStep_ 3 in English gives " 3Level", and 0 gives " OFF ".
    const bool chinese = LanguageFlag.load() != 0;
    if (levelStep_ == 0) return chinese ? UiText(" 关 ") : " OFF ";
    char text[32];
    std::snprintf(text, sizeof text, chinese ? " %d级" : " %dLevel", levelStep_);
    return chinese ? UiText(text) : std::string(text);
}
