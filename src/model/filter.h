#pragma once
// One equaliser band or crossover filter of a channel: what the user set, what the device was last
// given, its dirty mark for the change scan, and what the response graph draws and drags.
//
// Threads: the UI thread calls the setters; the device worker, inside the change scan, claims the
// dirty mark (ClaimSend), steps the sent frequency and packs the band. Every value the worker reads
// is an atomic, and a setter stores its values before it marks, so a claimed mark always sees them;
// a setter that runs after the claim marks again and its edit goes out on the next pass.
#include <array>
#include <atomic>
#include <string>

#include "model/filter_handles.h"
#include "model/value_tables.h"

class ModelArchive;

enum FilterKind : int {
    FilterPeaking = 0,
    FilterLowShelf = 1,
    FilterHighShelf = 2,
    FilterHighPass = 3,
    FilterLowPass = 4,
};

enum CrossoverType : int {
    CrossoverLinkwitzRiley = 0,
    CrossoverButterworth = 1,
    CrossoverBessel = 2,
};

// Slope value that switches a crossover filter off (slope mode 0).
constexpr int CrossoverSlopeOff = 8;
constexpr int FilterPointCount = PlotPointCount + 2;

// What a filter tells the editor's slider linked to it (the bitmap slider implements it).
class LinkedSlider {
public:
    virtual void SetFrequency(int hz) = 0;
    virtual void SetValue(int value) = 0;

protected:
    ~LinkedSlider() = default;
};

class CFilter {
public:
    CFilter();
    virtual ~CFilter() = default;
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    // Hover and grab flags, set and cleared by the response graph only.
    int OverHandle = 0;
    int OverLowEdge = 0;
    int OverHighEdge = 0;
    int HandleGrabbed = 0;
    int LowEdgeGrabbed = 0;
    int HighEdgeGrabbed = 0;

    // Accessors.
    int GetFreq() const { return target_.load(std::memory_order_relaxed); }
    int GetFreqValue() const { return GetFreq(); }
    int GetSentFreq() const { return sent_.load(std::memory_order_relaxed); }
    int GetKind() const { return kind_.load(std::memory_order_relaxed); }
    int GetSlope() const { return slope_.load(std::memory_order_relaxed); }
    int GetXoverType() const { return xoverType_.load(std::memory_order_relaxed); }
    int GetIndex() const { return index_.load(std::memory_order_relaxed); }
    int GetLabelMode() const { return labelMode_; }
    int GetDragStyle() const { return dragStyle_; }
    int GetBandFlag() const { return bandFlag_; }
    int GetSlopeMode() const { return slopeMode_.load(std::memory_order_relaxed); }
    double GetGain() const { return gain_.load(std::memory_order_relaxed); }
    double GetBandwidth() const { return bandwidth_.load(std::memory_order_relaxed); }
    int GetBypassFlag() const { return bypass_.load(std::memory_order_relaxed); }
    int GetGroupBypassFlag() const { return groupBypass_.load(std::memory_order_relaxed); }
    int IsDirty() const { return dirty_.load(std::memory_order_acquire); }
    int IsBypassed() const;
    unsigned char GetSlopeByte() const { return static_cast<unsigned char>(GetSlope()); }
    unsigned char GetKindByte() const { return static_cast<unsigned char>(GetKind()); }
    unsigned char GetIndexByte() const { return static_cast<unsigned char>(GetIndex()); }

    // Derived values.
    int GetGainSteps() const;
    int GetBandwidthIndex() const;

    // Setters (mark: dirty := SyncedFlag).
    void SetFreq(int freq, bool mark = true);
    void SetSentFreq(int freq);
    void StepSentFreq(int value);
    void SetGainSteps(int steps);
    void SetBandwidthIndex(int index);
    void SetSlope(int slope, bool mark = true);
    void SetXoverType(int type, bool mark = true);
    void SetKind(int kind);
    void SetBypass(int on);
    void SetGroupBypass(int on);
    void ResetBand(int freq);
    void SetLabelMode(int mode);
    void SetLinkedSlider(LinkedSlider* slider) { slider_ = slider; }
    LinkedSlider* GetLinkedSlider() const { return slider_; }
    void SetBandFlag(int flag) { bandFlag_ = flag; }
    void SetSlopeMode(int mode) { slopeMode_.store(mode, std::memory_order_relaxed); }
    void SetIndex(int index) { index_.store(index, std::memory_order_relaxed); }
    void SetDragStyle(int style) { dragStyle_ = style; }
    void CopyFrom(const CFilter& other);

    // For the change scan: takes the dirty mark with one atomic exchange and, when it was set,
    // steps the sent frequency once, marking the filter again if steps are left. True means the
    // band item must be packed and sent now. A mark set by a setter after the exchange stays.
    bool ClaimSend();

    // Texts.
    const std::string& BuildLabelText();
    const std::string& GetLabelText() const { return labelText_; }
    std::string FormatFreq() const;
    std::string FormatGain() const;
    std::string FormatBandwidth() const;
    std::string FormatQ() const;
    std::string FormatShortSlope() const;
    std::string FormatSlope() const;
    std::string FormatType() const;
    std::string FormatXoverType() const;

    void Serialize(ModelArchive& archive);

    // Response curve (filter_curve.cpp). While the curve is held (a load setting many values in a
    // row), RecalcResponse only notes that the curve is stale; the last release computes it once.
    // The curve depends only on the filter's values, so the result is the same as recomputing after
    // every setter. UI thread only, like the curve itself.
    void RecalcResponse();
    void HoldCurve() { ++curveHold_; }
    void ReleaseCurve();
    void CalcPeakResponse();
    void CalcShelfResponse();
    void CalcHighPassResponse();
    void CalcLowPassResponse();
    const std::array<double, PlotPointCount>& GetCurve() const { return curve_; }

    // Graph geometry and dragging (filter_handles.cpp).
    void SetPlotArea(const GraphRect& plot);
    void LayoutBandHandle();
    void LayoutWidthHandles();
    void LayoutCutoffHandle();
    void BeginDrag(GraphPoint mouse);
    void MoveWidthEdge(GraphPoint mouse);
    int DragHandle(GraphPoint mouse);
    int DragWidthHandle(GraphPoint mouse);
    int DragCutoff(GraphPoint mouse, int partnerFreq);

    int GetPlotWidth() const { return plotWidth_; }
    int GetPlotHeight() const { return plotHeight_; }
    const GraphRect& GetHandleRect() const { return handleRect_; }
    const GraphRect& GetLowEdgeRect() const { return lowEdgeRect_; }
    const GraphRect& GetHighEdgeRect() const { return highEdgeRect_; }
    const GraphRect& GetLabelRect() const { return labelRect_; }
    const std::array<GraphPoint, FilterPointCount>& GetPoints() const { return points_; }
    GraphPoint GetDragOffset() const { return dragOffset_; }
    GraphPoint GetEdgeOffset() const { return edgeOffset_; }

private:
    void Mark();
    void Refresh();
    void LayoutHandle();
    void SetFlatCurve();
    void UpdatePointHeights();
    void StepSent();

    std::array<double, PlotPointCount> curve_{};
    GraphPoint dragOffset_{};
    GraphPoint edgeOffset_{};
    GraphRect handleRect_{};
    GraphRect lowEdgeRect_{};
    GraphRect highEdgeRect_{};
    LinkedSlider* slider_ = nullptr;
    std::atomic<int> kind_{FilterPeaking};
    std::atomic<int> target_{1000};
    std::atomic<int> sent_{20};
    int dragStyle_ = 0;
    std::atomic<double> gain_{0.0};
    std::atomic<int> bypass_{1};
    std::atomic<int> groupBypass_{0};
    int savedGroupBypass_ = 0;
    std::atomic<double> bandwidth_{0.65};
    std::atomic<int> xoverType_{CrossoverLinkwitzRiley};
    std::atomic<int> slope_{2};
    std::atomic<int> index_{0};
    int plotWidth_ = 0;
    int plotHeight_ = 0;
    int bandFlag_ = 1;
    std::atomic<int> dirty_{0};
    std::atomic<int> slopeMode_{0};
    int labelMode_ = 0;
    int curveHold_ = 0;
    bool curveStale_ = false;
    std::array<GraphPoint, FilterPointCount> points_{};
    GraphRect labelRect_{};
    std::string labelText_;
};
