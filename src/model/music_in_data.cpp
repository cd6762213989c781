#include "model/music_in_data.h"

#include <cstdio>

#include "link/device_frame.h"
#include "model/model_archive.h"
#include "model/model_lock.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "model/value_tables.h"

CMusic_InData::CMusic_InData() { eq_.CreateMusicSet(BandItemCount - 1, ItemCrossover, 20000); }

void CMusic_InData::Mark(std::atomic<int>& flag) { flag.store(SyncedFlag.load()); }

void CMusic_InData::SetOn(int on)
{
    on_.store(on);
    Mark(basicDirty_);
}

void CMusic_InData::SetGain(int gain)
{
    gain_.store(gain);
    Mark(basicDirty_);
}

void CMusic_InData::SetEqMode(int mode)
{
    eqMode_.store(mode);
    for (int j = 0; j < BandItemCount; ++j)
        if (CFilter* f = eq_.GetAt(j)) f->SetLabelMode(mode);
    Mark(basicDirty_);
}

void CMusic_InData::SetLevelDbu(int level)
{
    level_.store(level);
    Mark(levelDirty_);
}

void CMusic_InData::SetName(const std::string& name)
{
    name_ = name;
    Mark(nameDirty_);
}

void CMusic_InData::ResetDirty(int value)
{
    std::lock_guard hold(ModelLock());
    basicDirty_.store(value);
    nameDirty_.store(value);
    levelDirty_.store(value);
    settingsDirty_.store(value);
    for (int i = 0; i < eq_.GetCount(); ++i) eq_.GetAt(i)->StepSentFreq(value);
}

void CMusic_InData::BypassAllBands(int on)
{
    for (int j = 0; j < BandItemCount; ++j)
        if (CFilter* f = eq_.GetAt(j)) f->SetGroupBypass(on);
}

int CMusic_InData::UpdateAllBypassed()
{
    int all = 1;
    for (int j = 0; j < BandItemCount; ++j)
        if (CFilter* f = eq_.GetAt(j); f && !f->IsBypassed()) all = 0;
    allBypassed_ = all;
    return all;
}

std::uint8_t* CMusic_InData::Row() const
{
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
    CrossoverRecord rec;
    rec.hpFreq = static_cast<std::int16_t>(hp->GetSentFreq());
    rec.hpType = static_cast<std::uint8_t>(hp->GetXoverType());
    rec.hpSlope = hp->GetSlopeByte();
    rec.lpFreq = static_cast<std::int16_t>(lp->GetSentFreq());
    rec.lpType = static_cast<std::uint8_t>(lp->GetXoverType());
    rec.lpSlope = lp->GetSlopeByte();
    rec.Write(row + InRow::Crossover);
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
    if (band < 0 || band >= BandItemCount) return nullptr;
    std::lock_guard hold(ModelLock());
    eq_.PackBand(band).Write(Row() + ItemSize * band);
    return Frame(item);
}

void CMusic_InData::StoreToImage()
{
    std::lock_guard hold(ModelLock());
    std::uint8_t* row = Row();
    for (int j = 0; j < BandItemCount; ++j) eq_.PackBand(j).Write(row + ItemSize * j);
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
    for (int j = 0; j < BandItemCount; ++j) eq_.UnpackBand(BandRecord::Read(row + ItemSize * j), j);
    on_.store(row[InRow::On]);
    polarity_.store(row[InRow::Polarity]);
    gain_.store(ReadI16(row + InRow::Gain));
    delay_.store(ReadI16(row + InRow::Delay));
    eqMode_.store(row[InRow::EqMode]);
    for (int j = 0; j < BandItemCount; ++j)
        if (CFilter* f = eq_.GetAt(j)) f->SetLabelMode(row[InRow::EqMode]);
    const CrossoverRecord rec = CrossoverRecord::Read(row + InRow::Crossover);
    if (CFilter* hp = GetHighPass()) {
        hp->SetFreq(rec.hpFreq, false);
        hp->SetXoverType(rec.hpType, false);
        hp->SetSlope(rec.hpSlope, false);
        hp->StepSentFreq(0);
    }
    if (CFilter* lp = GetLowPass()) {
        lp->SetFreq(rec.lpFreq, false);
        lp->SetXoverType(rec.lpType, false);
        lp->SetSlope(rec.lpSlope, false);
        lp->StepSentFreq(0);
    }
    level_.store(row[InRow::Level]);
    settingA_.store(ReadI16(row + InRow::SettingA));
    settingB_.store(row[InRow::SettingB]);
    settingC_.store(row[InRow::SettingC]);
}

void CMusic_InData::LayoutCurve(const GraphRect& rect)
{
    graphHeight_ = rect.Height();
    graphWidth_ = rect.Width();
    for (int i = 0; i < PlotPointCount; ++i) {
        const double f = PlotFrequencyTable[static_cast<std::size_t>(i)];
        points_[static_cast<std::size_t>(i)] = {FreqToPixel(f, graphWidth_) + PlotLeftMargin, graphHeight_ / 2};
        exactPoints_[static_cast<std::size_t>(i)].x = FreqToPixelExact(f, graphWidth_) + PlotLeftMargin;
    }
    eq_.SetPlotArea(rect);
    UpdateCurve();
}

void CMusic_InData::UpdateCurve()
{
    eq_.CalcCombinedCurve();
    const auto& graph = eq_.GetGraphPoints();
    const auto& exact = eq_.GetExactPoints();
    for (std::size_t i = 0; i < PlotPointCount; ++i) {
        points_[i].y = graph[i].y;
        exactPoints_[i].y = exact[i].y;
    }
}

void CMusic_InData::Serialize(ModelArchive& archive)
{
    auto field = [&archive](std::atomic<int>& atom) {
        int v = atom.load();
        archive.Int(v);
        if (!archive.IsStoring()) atom.store(v);
    };
    archive.Text(name_);
    field(on_);
    field(polarity_);
    field(gain_);
    field(eqMode_);
    field(gainOff_);
    field(delay_);
    field(level_);
    field(settingA_);
    field(settingB_);
    field(settingC_);
    eq_.Serialize(archive);
}

std::string CMusic_InData::FormatGain() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%ddB", GetGain() - 80);
    return text;
}

std::string CMusic_InData::FormatOn() const { return on_.load() ? "On" : "OFF"; }

std::string CMusic_InData::FormatLevelDbu() const
{
    const int v = level_.load();
    if (v == 0) return "OFF";
    char text[32];
    std::snprintf(text, sizeof text, "%0.1fdBu", v - 120.0);
    return text;
}
