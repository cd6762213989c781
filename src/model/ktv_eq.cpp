/*
 * Keeps one record's ordered filters: its bands first, with the crossover high-pass and low-pass
 * always the last two. It builds them per record type, moves band items and the crossover pair
 * between filters and image bytes, and sums the filters' curves into the graph points. Each
 * builder appends to whatever is there, so it must run once on an empty set; GetHighPass and
 * GetLowPass rely on the pair being last. SetPlotArea sets the plot size and every point's x,
 * which the curve sums then use. PackBand returns a single shared buffer.
 */
#include "model/ktv_eq.h"

#include <cassert>

#include "model/model_archive.h"

// Bytes 0 to 5 hold three 16-bit fields and bytes 6 and 7 are single bytes. Write uses the same
// offsets.
BandRecord BandRecord::Read(const std::uint8_t* bytes)
{
    BandRecord r;
    r.frequency = ReadI16(bytes);
    r.gainCode = ReadI16(bytes + 2);
    r.bandwidthIndex = ReadI16(bytes + 4);
    r.slope = bytes[6];
    r.kind = bytes[7];
    return r;
}

void BandRecord::Write(std::uint8_t* bytes) const
{
    WriteI16(bytes, frequency);
    WriteI16(bytes + 2, gainCode);
    WriteI16(bytes + 4, bandwidthIndex);
    bytes[6] = slope;
    bytes[7] = kind;
}

CFilter& CKTVEQ::Append()
{
    // Each filter sits behind its own unique_ptr, so pointers from GetAt stay valid when the
    // vector grows.
    filters_.push_back(std::make_unique<CFilter>());
    return *filters_.back();
}

CFilter* CKTVEQ::GetAt(int i)
{
    return i >= 0 && i < GetSize() ? filters_[static_cast<std::size_t>(i)].get() : nullptr;
}

const CFilter* CKTVEQ::GetAt(int i) const
{
    return i >= 0 && i < GetSize() ? filters_[static_cast<std::size_t>(i)].get() : nullptr;
}

CFilter* CKTVEQ::GetHighPass()
{
    // In a set with fewer than two filters the index is negative and GetAt yields null. The kind
    // check runs only in debug builds.
    CFilter* f = GetAt(GetSize() - 2);
    assert(f == nullptr || f->GetKind() == FilterHighPass);
    return f;
}

CFilter* CKTVEQ::GetLowPass()
{
    CFilter* f = GetAt(GetSize() - 1);
    assert(f == nullptr || f->GetKind() == FilterLowPass);
    return f;
}

void CKTVEQ::CreateEffectSet()
{
    // The effect set has one band per EffectBandFrequencies entry, then the pair at 20 Hz and
    // 20000 Hz, both Bessel with index 8.
    for (int i = 0; i < static_cast<int>(EffectBandFrequencies.size()); ++i) {
        CFilter& f = Append();
        f.SetFreq(EffectBandFrequencies[static_cast<std::size_t>(i)]);
        f.SetIndex(i);
    }
    for (int kind : {FilterHighPass, FilterLowPass}) {
        CFilter& f = Append();
        f.SetKind(kind);
        f.SetBandFlag(0);
        f.SetXoverType(CrossoverBessel);
        f.SetFreq(kind == FilterHighPass ? 20 : 20000);
        f.SetIndex(8);
        f.SetSlopeMode(1);
        f.SetDragStyle(8);
    }
}

void CKTVEQ::AddCrossover(int kind, int type, int slope, int freq, int index, int slopeMode)
{
    CFilter& f = Append();
    f.SetKind(kind);
    f.SetSlope(slope);
    f.SetXoverType(type);
    f.SetBandFlag(0);
    f.SetFreq(freq);
    f.SetIndex(index);
    f.SetSlopeMode(slopeMode);
}

void CKTVEQ::CreateMicSet(int lastBand, int xoverIndex, int lowPassFreq)
{
    // lastBand is clamped to the table's last index: with an n-entry table, a lastBand of n+5
    // builds bands 0 to n-1. A negative lastBand builds no bands at all.
    const int last = lastBand < static_cast<int>(LogFifteenFrequencies.size())
                         ? lastBand
                         : static_cast<int>(LogFifteenFrequencies.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        CFilter& f = Append();
        f.SetFreq(LogFifteenFrequencies[static_cast<std::size_t>(i)]);
        // The first band becomes a low shelf and the last a high shelf, both with slope 0. When
        // last is 0, the single band ends as a high shelf because the second check runs after the
        // first.
        if (i == 0) {
            f.SetSlope(0);
            f.SetKind(FilterLowShelf);
        }
        if (i == last) {
            f.SetSlope(0);
            f.SetKind(FilterHighShelf);
        }
        f.SetIndex(i);
    }
    AddCrossover(FilterHighPass, CrossoverBessel, 0, 20, xoverIndex, 1);
    AddCrossover(FilterLowPass, CrossoverBessel, 0, lowPassFreq, xoverIndex, 1);
}

void CKTVEQ::CreateMusicSet(int lastBand, int xoverIndex, int lowPassFreq)
{
    const int last = lastBand < static_cast<int>(ThirdOctaveFrequencies.size())
                         ? lastBand
                         : static_cast<int>(ThirdOctaveFrequencies.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        CFilter& f = Append();
        const auto at = static_cast<std::size_t>(i);
        // Bands 0 to 14 take their frequency from LogFifteenFrequencies and later bands from
        // ThirdOctaveFrequencies. The clamp above uses only the third-octave table.
        f.SetFreq(i <= 14 ? LogFifteenFrequencies[at] : ThirdOctaveFrequencies[at]);
        f.SetIndex(i);
    }
    AddCrossover(FilterHighPass, CrossoverBessel, 0, 20, xoverIndex, 1);
    AddCrossover(FilterLowPass, CrossoverBessel, 0, lowPassFreq, xoverIndex, 1);
}

void CKTVEQ::CreateOutputSet(int lastBand, int xoverIndex, int highPassDragStyle, int highPassFreq, int lowPassFreq)
{
    const int last = lastBand < static_cast<int>(ThirdOctaveFrequencies.size())
                         ? lastBand
                         : static_cast<int>(ThirdOctaveFrequencies.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        CFilter& f = Append();
        f.SetFreq(ThirdOctaveFrequencies[static_cast<std::size_t>(i)]);
        f.SetIndex(i);
    }
    CFilter& high = Append();
    high.SetKind(FilterHighPass);
    high.SetBandFlag(0);
    // The output pair's frequencies are set with the mark argument false. Unlike the other
    // builders, no crossover type or slope is set here.
    high.SetFreq(highPassFreq, false);
    high.SetIndex(xoverIndex);
    high.SetDragStyle(highPassDragStyle);
    CFilter& low = Append();
    low.SetKind(FilterLowPass);
    low.SetBandFlag(0);
    low.SetFreq(lowPassFreq, false);
    low.SetIndex(xoverIndex);
    low.SetDragStyle(12);
}

void CKTVEQ::SumCurves(std::array<double, PlotPointCount>& sum) const
{
    // The sum starts from zero and adds each filter point by point, so an empty set gives a flat
    // zero curve.
    sum.fill(0.0);
    for (const auto& f : filters_) {
        const auto& curve = f->GetCurve();
        for (int i = 0; i < PlotPointCount; ++i)
            sum[i] += curve[i];
    }
}

void CKTVEQ::CalcCombinedCurve()
{
    std::array<double, PlotPointCount> sum;
    SumCurves(sum);
    for (int i = 0; i < PlotPointCount; ++i) {
        // Only y is written: the summed value mapped to the plot height, plus the top margin. x
        // stays as SetPlotArea left it.
        graphPoints_[i].y = GainToPixel(sum[i], plotHeight_) + PlotTopMargin;
        exactPoints_[i].y = GainToPixelExact(sum[i], plotHeight_) + PlotTopMargin;
    }
}

void CKTVEQ::CalcCombinedCurveExact()
{
    std::array<double, PlotPointCount> sum;
    SumCurves(sum);
    for (int i = 0; i < PlotPointCount; ++i)
        exactPoints_[i].y = GainToPixelExact(sum[i], plotHeight_) + PlotTopMargin;
}

void CKTVEQ::CalcFilterCurve(int i)
{
    const CFilter* f = GetAt(i);
    if (f == nullptr)
        return;
    const auto& curve = f->GetCurve();
    for (int p = 0; p < PlotPointCount; ++p)
        graphPoints_[p].y = GainToPixel(curve[p], plotHeight_) + PlotTopMargin;
}

void CKTVEQ::SetPlotArea(const GraphRect& plot)
{
    // Every point starts at mid height, with x from its frequency's pixel plus the left margin.
    // Each filter also gets the plot so its own curve uses the same area.
    plotHeight_ = plot.Height();
    plotWidth_ = plot.Width();
    for (int i = 0; i < PlotPointCount; ++i)
        graphPoints_[i] = {FreqToPixel(PlotFrequencyTable[i], plotWidth_) + PlotLeftMargin, plotHeight_ / 2};
    for (auto& f : filters_)
        f->SetPlotArea(plot);
}

void CKTVEQ::HoldCurves()
{
    for (auto& f : filters_)
        f->HoldCurve();
}

void CKTVEQ::ReleaseCurves()
{
    for (auto& f : filters_)
        f->ReleaseCurve();
}

// Releasing in the destructor means the curves are released even when the load between throws.
CurveBatch::CurveBatch(CKTVEQ& set) : set_(set)
{
    set_.HoldCurves();
}

CurveBatch::~CurveBatch()
{
    set_.ReleaseCurves();
}

void CKTVEQ::CopyFrom(const CKTVEQ& other)
{
    // Only the first n filters are copied, n being the smaller size; extra filters of either set
    // are left as they are.
    const int n = GetSize() < other.GetSize() ? GetSize() : other.GetSize();
    for (int i = 0; i < n; ++i)
        filters_[static_cast<std::size_t>(i)]->CopyFrom(*other.filters_[static_cast<std::size_t>(i)]);
}

const BandRecord& CKTVEQ::PackBand(int i)
{
    const CFilter* f = GetAt(i);
    if (f == nullptr)
        return packBuffer_;
    // A bypassed filter sends 600 whatever its steps; otherwise the code is steps + 400. For
    // example, 200 steps give 600 and 0 steps give 400.
    packBuffer_.gainCode = static_cast<std::int16_t>(f->IsBypassed() ? 600 : f->GetGainSteps() + 400);
    packBuffer_.frequency = static_cast<std::int16_t>(f->GetSentFreq());
    packBuffer_.bandwidthIndex = static_cast<std::int16_t>(f->GetBandwidthIndex());
    packBuffer_.slope = f->GetSlopeByte();
    packBuffer_.kind = f->GetKindByte();
    return packBuffer_;
}

void CKTVEQ::UnpackBand(const BandRecord& record, int i)
{
    CFilter* f = GetAt(i);
    if (f == nullptr)
        return;
    // The index comes from the device or a file; everything that reads it indexes the Q table.
    int bandwidthIndex = record.bandwidthIndex;
    if (bandwidthIndex < 0)
        bandwidthIndex = 0;
    if (bandwidthIndex > MaxBandwidthIndex)
        bandwidthIndex = MaxBandwidthIndex;
    // Gains outside the device's -20..+20 dB come only from damaged items; held to that range they
    // also survive a load and store unchanged (steps below 0 would drift by the rounding each time).
    int steps = record.gainCode - 400;
    // Example: a gain code of 350 gives -50 steps, held to 0; 900 gives 500, held to 400; 600
    // gives 200.
    if (steps < 0)
        steps = 0;
    if (steps > 400)
        steps = 400;
    f->SetGainSteps(steps);
    f->SetBandwidthIndex(bandwidthIndex);
    f->SetSlope(record.slope, true);
    f->SetKind(record.kind);
    f->SetFreq(record.frequency, false);
    f->StepSentFreq(0);
}

void CKTVEQ::PackBands(std::uint8_t* items, int count)
{
    // Item j sits at items + 8*j, so the caller must supply count*8 bytes. For j past the set,
    // PackBand returns the buffer unchanged and the last packed item is written again.
    for (int j = 0; j < count; ++j)
        PackBand(j).Write(items + BandRecord::Size * j);
}

void CKTVEQ::UnpackBands(const std::uint8_t* items, int count)
{
    // Items past the set's size are read but ignored by UnpackBand.
    for (int j = 0; j < count; ++j)
        UnpackBand(BandRecord::Read(items + BandRecord::Size * j), j);
}

CrossoverRecord CKTVEQ::PackCrossover() const
{
    CrossoverRecord rec;
    const CFilter* hp = GetAt(GetSize() - 2);
    const CFilter* lp = GetAt(GetSize() - 1);
    // With fewer than two filters, the record is returned as its default constructor leaves it.
    if (hp == nullptr || lp == nullptr)
        return rec;
    rec.hpFreq = static_cast<std::int16_t>(hp->GetSentFreq());
    rec.hpType = static_cast<std::uint8_t>(hp->GetXoverType());
    rec.hpSlope = hp->GetSlopeByte();
    rec.lpFreq = static_cast<std::int16_t>(lp->GetSentFreq());
    rec.lpType = static_cast<std::uint8_t>(lp->GetXoverType());
    rec.lpSlope = lp->GetSlopeByte();
    return rec;
}

void CKTVEQ::UnpackCrossover(const CrossoverRecord& record, bool mark)
{
    auto load = [mark](CFilter* f, int freq, int type, int slope) {
        if (f == nullptr)
            return;
        f->SetFreq(freq, mark);
        // The sent frequency is forced to the new one before the final step, so the device's value
        // and the edited value agree.
        f->SetSentFreq(freq);
        f->SetXoverType(type, mark);
        f->SetSlope(slope, mark);
        f->StepSentFreq(0);
    };
    load(GetHighPass(), record.hpFreq, record.hpType, record.hpSlope);
    load(GetLowPass(), record.lpFreq, record.lpType, record.lpSlope);
}

int CKTVEQ::AllBypassed(int count) const
{
    // An index with no filter counts as bypassed, and a count of 0 returns 1.
    for (int i = 0; i < count; ++i)
        if (const CFilter* f = GetAt(i); f != nullptr && !f->IsBypassed())
            return 0;
    return 1;
}

void CKTVEQ::SetGroupBypass(int count, int on)
{
    for (int i = 0; i < count; ++i)
        if (CFilter* f = GetAt(i))
            f->SetGroupBypass(on);
}

void CKTVEQ::SetLabelMode(int count, int mode)
{
    for (int i = 0; i < count; ++i)
        if (CFilter* f = GetAt(i))
            f->SetLabelMode(mode);
}

void CKTVEQ::StepAllSentFreq(int value)
{
    for (auto& f : filters_)
        f->StepSentFreq(value);
}

void CKTVEQ::Serialize(ModelArchive& archive)
{
    // The same variable is written when storing and read when loading; on load it is then compared
    // with the current size.
    int count = GetSize();
    archive.Int(count);
    if (!archive.IsStoring() && count != GetSize()) {
        // Another layout: loading it would shift every field; leave the set as it is.
        archive.Fail();
        return;
    }
    for (auto& f : filters_)
        f->Serialize(archive);
}
