#pragma once
// The effect block: eleven byte-wide parameters, a name and a small equaliser (three bands and a
// crossover pair) in image bytes 32..183. It travels only with the image and the preset files:
// the change scan never looks at it and nothing sends it, so it lives on the UI thread.
#include <array>
#include <cstdint>
#include <string>

#include "model/ktv_eq.h"
#include "model/parameter_image.h"
#include "model/record_curve.h"
#include "protocol/send_data.h"

class ModelArchive;

constexpr int EffectParamCount = 11;
constexpr int EffectFilterCount = 5;  // 3 bands, high-pass, low-pass

class CEffect_Data {
public:
    CEffect_Data();
    virtual ~CEffect_Data() = default;
    CEffect_Data(const CEffect_Data&) = delete;
    CEffect_Data& operator=(const CEffect_Data&) = delete;

    // Fills the record from the block's first byte (image byte 32) of a 5000-byte image; it
    // reads the block's 152 bytes.
    void LoadFromRecord(const std::uint8_t* block);
    void StoreToImage();
    void SetAllDirty(int value);

    CKTVEQ& GetEq() { return eq_; }
    const CKTVEQ& GetEq() const { return eq_; }
    // Filter i (0..4); null outside the set.
    CFilter* GetBand(int i) { return eq_.GetAt(i); }
    CFilter* GetHighPass() { return eq_.GetHighPass(); }
    CFilter* GetLowPass() { return eq_.GetLowPass(); }
    std::uint32_t GetHandleColor() const { return handleColour_; }
    std::uint32_t GetCurveColor() const { return curveColour_; }
    void RecalcCurve();
    const std::array<GraphPoint, PlotPointCount>& GetCurvePoints() const { return curve_.Points(); }
    const std::array<GraphPointF, PlotPointCount>& GetExactCurvePoints() const { return curve_.ExactPoints(); }

    const std::string& GetName() const { return name_; }
    // Parameter n (1..11); 0 for other n.
    int GetParam(int n) const;
    int GetChannel() const { return channel_; }
    int IsNameDirty() const { return nameDirty_; }
    int IsGroup1Dirty() const { return group1Dirty_; }
    int IsGroup2Dirty() const { return group2Dirty_; }

    void Serialize(ModelArchive& archive);

    // Operations nothing in the system calls. Their frames address the device row from the block's
    // start (item x 8), where they also write their bytes first.
    void SetName(const std::string& name);
    // Parameter n (1..11), value 0..255; marks group 1 (n 1..5) or group 2 (n 6..11).
    void SetParam(int n, int value);
    SendItemPtr BuildNameFrame();
    SendItemPtr BuildGroup1Frame();
    SendItemPtr BuildGroup2Frame();
    SendItemPtr BuildBandFrame(int band);
    SendItemPtr BuildCrossoverFrame();
    SendItemPtr BuildBlockFrame();
    // Claims and steps dirty crossover filters; true when one was dirty.
    bool CheckCrossoverDirty();
    int UpdateAllBypassed();
    void SetPlotArea(const GraphRect& rect);
    // Parameter n's value text.
    std::string FormatParam(int n) const;

    static constexpr int NameItem = 11;
    static constexpr int Group1Item = 9;
    static constexpr int Group2Item = 10;
    static constexpr int CrossoverItem = 8;

private:
    std::uint8_t* Block() const;
    void WriteParams(std::uint8_t* block) const;

    std::string name_ = "Effect";
    std::array<int, EffectParamCount + 1> params_{};  // [n] = parameter n, [0] unused
    CKTVEQ eq_;
    RecordCurve curve_;
    int channel_ = 0;
    std::uint32_t handleColour_ = 0;
    std::uint32_t curveColour_ = 0;
    int allBypassed_ = 0;
    int nameDirty_ = 0;
    int group1Dirty_ = 0;
    int group2Dirty_ = 0;
};
