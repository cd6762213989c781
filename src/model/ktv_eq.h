#pragma once
// The ordered filters of one record: its equaliser bands, then the crossover's high-pass and
// low-pass. Builds them with the defaults of the record type, sums their curves for the graph and
// converts a band to and from the 8-byte band item that the device and the image carry.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/filter.h"
#include "model/parameter_image.h"

class ModelArchive;

// The band item (items 0..30 of the input and output rows, 0..8 of the microphone row, the first
// three of the effect block): little-endian frequency, gain code (steps + 400, 600 = 0.0 dB),
// bandwidth index, then the slope and kind bytes.
struct BandRecord {
    std::int16_t frequency = 0;
    std::int16_t gainCode = 600;
    std::int16_t bandwidthIndex = 0;
    std::uint8_t slope = 0;
    std::uint8_t kind = 0;

    static constexpr int Size = 8;
    static BandRecord Read(const std::uint8_t* bytes);
    void Write(std::uint8_t* bytes) const;
};

class CKTVEQ;

// Holds the curves of a set for its lifetime, so that a load computes each curve once.
class CurveBatch {
public:
    explicit CurveBatch(CKTVEQ& set);
    ~CurveBatch();
    CurveBatch(const CurveBatch&) = delete;
    CurveBatch& operator=(const CurveBatch&) = delete;

private:
    CKTVEQ& set_;
};

class CKTVEQ {
public:
    CKTVEQ() = default;
    virtual ~CKTVEQ() = default;
    CKTVEQ(const CKTVEQ&) = delete;
    CKTVEQ& operator=(const CKTVEQ&) = delete;

    // One builder per record type; each expects an empty set.
    void CreateEffectSet();
    void CreateMicSet(int lastBand, int xoverIndex, int lowPassFreq);
    void CreateMusicSet(int lastBand, int xoverIndex, int lowPassFreq);
    void CreateOutputSet(int lastBand, int xoverIndex, int highPassDragStyle, int highPassFreq, int lowPassFreq);

    int GetSize() const { return static_cast<int>(filters_.size()); }
    int GetCount() const { return GetSize(); }
    // Null for an index outside the set.
    CFilter* GetAt(int i);
    const CFilter* GetAt(int i) const;
    CFilter* GetHighPass();
    CFilter* GetLowPass();

    // Sum of all filters' curves into the graph points and the exact points.
    void CalcCombinedCurve();
    // The same into the exact points only.
    void CalcCombinedCurveExact();
    // One filter's curve into the graph points.
    void CalcFilterCurve(int i);

    void SetPlotArea(const GraphRect& plot);
    void CopyFrom(const CKTVEQ& other);
    // Every filter's curve held / released (see CFilter::HoldCurve); CurveBatch pairs them.
    void HoldCurves();
    void ReleaseCurves();

    // Packs filter i into the set's buffer, which the next pack overwrites.
    const BandRecord& PackBand(int i);
    // Sets filter i from a band item; the filter ends clean with both frequencies equal.
    void UnpackBand(const BandRecord& record, int i);
    // Filters 0..count-1 into / from `count` consecutive band items at `items`.
    void PackBands(std::uint8_t* items, int count);
    void UnpackBands(const std::uint8_t* items, int count);

    // The crossover pair as the device carries it: the sent frequencies, types and slopes.
    CrossoverRecord PackCrossover() const;
    // Sets the pair from a crossover item; both filters end clean with both frequencies equal.
    // With `mark` the setters run as an edit would (marking, a high-pass tells its slider) before
    // the filters are cleared again.
    void UnpackCrossover(const CrossoverRecord& record, bool mark);

    // 1 when filters 0..count-1 are all bypassed.
    int AllBypassed(int count) const;
    // Group bypass and label mode of filters 0..count-1.
    void SetGroupBypass(int count, int on);
    void SetLabelMode(int count, int mode);
    // StepSentFreq(value) on every filter.
    void StepAllSentFreq(int value);

    void Serialize(ModelArchive& archive);

    const std::array<GraphPoint, PlotPointCount>& GetGraphPoints() const { return graphPoints_; }
    const std::array<GraphPointF, PlotPointCount>& GetExactPoints() const { return exactPoints_; }
    std::array<GraphPoint, PlotPointCount>& GraphPoints() { return graphPoints_; }
    std::array<GraphPointF, PlotPointCount>& ExactPoints() { return exactPoints_; }
    int GetPlotWidth() const { return plotWidth_; }
    int GetPlotHeight() const { return plotHeight_; }

private:
    CFilter& Append();
    void AddCrossover(int kind, int type, int slope, int freq, int index, int slopeMode);
    void SumCurves(std::array<double, PlotPointCount>& sum) const;

    std::vector<std::unique_ptr<CFilter>> filters_;
    std::array<GraphPoint, PlotPointCount> graphPoints_{};
    std::array<GraphPointF, PlotPointCount> exactPoints_{};
    int plotHeight_ = 0;
    int plotWidth_ = 0;
    BandRecord packBuffer_{};
};
