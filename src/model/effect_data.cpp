/*
 * Keeps the effect block's name, eleven byte-wide parameters and equaliser in memory, and moves
 * them between a block of bytes, the live parameter image and the archive. LoadFromRecord fills
 * the record from a block. StoreToImage writes it back to the block's fixed place in the live
 * image. Serialize runs one call sequence that both stores and loads, so its order is the
 * archive's layout.
 */
#include "model/effect_data.h"

#include <cstdio>

#include "model/curve_colours.h"
#include "model/frame_builders.h"
#include "model/model_archive.h"
#include "model/names.h"
#include "model/shared_state.h"

namespace {
// Indexed like params_: entry 0 is unused and entry n is parameter n's default, so parameter 2
// starts at 84 and parameter 9 at 40.
constexpr int DefaultParams[EffectParamCount + 1] = {0, 20, 84, 50, 68, 0, 18, 50, 0, 40, 50, 0};

// Where the frame builders that nothing calls put their bytes: the device row from the block's
// start. Parameters 1..5 sit in their item as in the image's group (bytes 0, 1, 2, 3, 6), and 6..11
// likewise (bytes 0, 1, 2, 3, 4, 7).
constexpr int Group1Bytes[5] = {0, 1, 2, 3, 6};
constexpr int Group2Bytes[6] = {0, 1, 2, 3, 4, 7};
}  // namespace

CEffect_Data::CEffect_Data()
{
    for (int n = 1; n <= EffectParamCount; ++n) params_[static_cast<std::size_t>(n)] = DefaultParams[n];
    // Pure red for the handle; the curve takes the shared effect colour.
    handleColour_ = Rgb(255, 0, 0);
    curveColour_ = EffectCurveColour;
    eq_.CreateEffectSet();
}

// The address depends only on the global live image and EffectOffset, so every CEffect_Data reads
// and writes the same block.
std::uint8_t* CEffect_Data::Block() const { return LiveParameterImage + EffectOffset; }

int CEffect_Data::GetParam(int n) const
{
    // Any n outside 1..11 gives 0, so slot 0 and out-of-bounds slots are never read; GetParam(0)
    // and GetParam(12) both return 0.
    return n >= 1 && n <= EffectParamCount ? params_[static_cast<std::size_t>(n)] : 0;
}

void CEffect_Data::LoadFromRecord(const std::uint8_t* block)
{
    // A null block returns at once and leaves the name, parameters and equaliser untouched.
    if (!block) return;
    name_ = FieldToString(block + EffectArea::Name, EffectArea::NameSize);
    for (int n = 1; n <= EffectParamCount; ++n)
        params_[static_cast<std::size_t>(n)] = block[EffectArea::ParamOffset[n]];
    CurveBatch batch(eq_);
    eq_.UnpackCrossover(CrossoverRecord::Read(block + EffectArea::Crossover), false);
    eq_.UnpackBands(block + EffectArea::Bands, EffectArea::BandCount);
}

void CEffect_Data::WriteParams(std::uint8_t* block) const
{
    for (int n = 1; n <= EffectParamCount; ++n)
        block[EffectArea::ParamOffset[n]] = static_cast<std::uint8_t>(params_[static_cast<std::size_t>(n)]);
}

void CEffect_Data::StoreToImage()
{
    std::uint8_t* block = Block();
    // The name is fitted to the field's size first, so a long name cannot run into the parameter
    // bytes.
    StringToField(block + EffectArea::Name, EffectArea::NameSize, FitTextToField(name_, EffectArea::NameSize));
    WriteParams(block);
    eq_.PackCrossover().Write(block + EffectArea::Crossover);
    eq_.PackBands(block + EffectArea::Bands, EffectArea::BandCount);
}

void CEffect_Data::SetAllDirty(int value)
{
    nameDirty_ = value;
    group1Dirty_ = value;
    group2Dirty_ = value;
    eq_.StepAllSentFreq(value);
}

void CEffect_Data::RecalcCurve() { curve_.Update(eq_); }

void CEffect_Data::Serialize(ModelArchive& archive)
{
    archive.Text(name_);
    // Parameter 10 is not in this list, so it is neither written nor read. Storing and loading
    // walk the same list, which keeps the archive's field order identical in both directions.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) archive.Int(params_[static_cast<std::size_t>(n)]);
    archive.Int(allBypassed_);
    eq_.Serialize(archive);
}

// ---- operations nothing in the system calls

void CEffect_Data::SetName(const std::string& name)
{
    name_ = name;
    nameDirty_ = SyncedFlag.load();
}

void CEffect_Data::SetParam(int n, int value)
{
    if (n < 1 || n > EffectParamCount) return;
    params_[static_cast<std::size_t>(n)] = value & 0xFF;
    (n <= 5 ? group1Dirty_ : group2Dirty_) = SyncedFlag.load();
}

SendItemPtr CEffect_Data::BuildNameFrame()
{
    nameDirty_ = 0;
    StringToField(Block() + ItemSize * NameItem, ItemSize, FitTextToField(name_, ItemSize));
    return BuildItemWriteFrame(ClassEffect, channel_, NameItem);
}

SendItemPtr CEffect_Data::BuildGroup1Frame()
{
    group1Dirty_ = 0;
    std::uint8_t* at = Block() + ItemSize * Group1Item;
    for (int k = 0; k < 5; ++k) at[Group1Bytes[k]] = static_cast<std::uint8_t>(params_[static_cast<std::size_t>(1 + k)]);
    return BuildItemWriteFrame(ClassEffect, channel_, Group1Item);
}

SendItemPtr CEffect_Data::BuildGroup2Frame()
{
    group2Dirty_ = 0;
    std::uint8_t* at = Block() + ItemSize * Group2Item;
    for (int k = 0; k < 6; ++k) at[Group2Bytes[k]] = static_cast<std::uint8_t>(params_[static_cast<std::size_t>(6 + k)]);
    return BuildItemWriteFrame(ClassEffect, channel_, Group2Item);
}

SendItemPtr CEffect_Data::BuildBandFrame(int band)
{
    if (band < 0 || band >= EffectArea::BandCount) return nullptr;
    eq_.PackBand(band).Write(Block() + ItemSize * band);
    return BuildItemWriteFrame(ClassEffect, channel_, band);
}

SendItemPtr CEffect_Data::BuildCrossoverFrame()
{
    eq_.PackCrossover().Write(Block() + ItemSize * CrossoverItem);
    return BuildItemWriteFrame(ClassEffect, channel_, CrossoverItem);
}

SendItemPtr CEffect_Data::BuildBlockFrame()
{
    StoreToImage();
    return BuildBlockWriteFrame(0, ClassEffect, channel_, true);
}

bool CEffect_Data::CheckCrossoverDirty()
{
    CFilter* hp = GetHighPass();
    CFilter* lp = GetLowPass();
    if (!hp || !lp) return false;
    const bool a = hp->ClaimSend();
    const bool b = lp->ClaimSend();
    return a || b;
}

int CEffect_Data::UpdateAllBypassed()
{
    allBypassed_ = eq_.AllBypassed(EffectArea::BandCount);
    return allBypassed_;
}

void CEffect_Data::SetPlotArea(const GraphRect& rect)
{
    curve_.Layout(eq_, rect);
    RecalcCurve();
}

std::string CEffect_Data::FormatParam(int n) const
{
    const int v = GetParam(n);
    char text[32];
    switch (n) {
    case 1:
        if (v < 100) std::snprintf(text, sizeof text, "R_%d%%", 100 - v);
        else if (v == 100) return "OFF";
        else if (v <= 195) std::snprintf(text, sizeof text, "L_%d%%", v - 100);
        else return {};
        break;
    case 2: std::snprintf(text, sizeof text, "%dms", 2 * v); break;
    case 6: std::snprintf(text, sizeof text, "%0.1fs", v * 0.1); break;
    case 11: std::snprintf(text, sizeof text, "%dms", v); break;
    case 5: case 8: std::snprintf(text, sizeof text, "%d", v); break;
    case 3: case 4: case 7: case 9: case 10: std::snprintf(text, sizeof text, "%d%%", v); break;
    default: return {};
    }
    return text;
}
