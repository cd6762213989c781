#pragma once
// What the microphone, music-input and output records have in common: the channel they stand
// for, their colours, their name, their band set and the combined curve the graph draws from it.
#include <array>
#include <cstdint>
#include <string>

#include "model/ktv_eq.h"
#include "model/record_curve.h"

class ChannelRecord {
public:
    virtual ~ChannelRecord() = default;
    ChannelRecord(const ChannelRecord&) = delete;
    ChannelRecord& operator=(const ChannelRecord&) = delete;

    void SetChannelIndex(int channel) { channel_ = channel; }
    int GetChannelIndex() const { return channel_; }
    void SetColor(std::uint32_t rgb) { colour_ = rgb; }
    void SetCurveColor(std::uint32_t argb) { curveColour_ = argb; }
    std::uint32_t GetColor() const { return colour_; }
    std::uint32_t GetCurveColor() const { return curveColour_; }

    const std::string& GetName() const { return name_; }

    CKTVEQ& GetEq() { return eq_; }
    const CKTVEQ& GetEq() const { return eq_; }
    // Filter i of the set; null outside it.
    CFilter* GetBand(int i) { return eq_.GetAt(i); }
    CFilter* GetHighPass() { return eq_.GetHighPass(); }
    CFilter* GetLowPass() { return eq_.GetLowPass(); }
    // What the last UpdateAllBypassed found.
    int GetAllBypassed() const { return allBypassed_; }

    // Places the curve across a plot and computes it.
    void LayoutCurve(const GraphRect& rect);
    // Recomputes the curve's heights from the band set.
    virtual void UpdateCurve();
    const std::array<GraphPoint, PlotPointCount>& GetCurvePoints() const { return curve_.Points(); }
    const std::array<GraphPointF, PlotPointCount>& GetExactCurvePoints() const { return curve_.ExactPoints(); }

protected:
    ChannelRecord() = default;
    // 1 when the first `count` filters of the set are all bypassed; remembered for
    // GetAllBypassed.
    int UpdateBypassed(int count);

    RecordCurve curve_;
    CKTVEQ eq_;
    std::string name_;
    int channel_ = 0;
    std::uint32_t colour_ = 0;
    std::uint32_t curveColour_ = 0;
    int allBypassed_ = 0;
};
