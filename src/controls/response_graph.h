#pragma once
// The interactive frequency-response graph of the equaliser pages. For one channel at a time it
// draws the combined response of the channel's bands on a log frequency axis (20 Hz..20 kHz) and a
// gain axis (+12..-12 dB), numbers every band at its handle, fills the response of the current
// band and shows its label; band handles are dragged with the mouse. Changes reach the owner as
// posted messages: WM_GRAPH_FILTER_CHANGED at most once per 200 ms tick, WM_GRAPH_FOCUS_LOST when
// the graph loses the keyboard focus.
//
// The model computes every point, handle and label rectangle for the plot rectangle handed to it
// at attachment; the graph only draws and hit-tests them. UI thread only.
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "model/filter_handles.h"
#include "platform/gui/timers.h"

class CFilter;
class CKTVEQ;
class CKTV_Data;
class CEffect_Data;
class CMIC_InData;
class CMusic_InData;
class CKTV_OutData;
class MessageTarget;

class CFStatic : public QWidget {
    Q_OBJECT
public:
    static constexpr unsigned NotifyTimerId = 3;
    static constexpr int NotifyPeriodMs = 200;
    static constexpr int GridLineCount = 27;
    static constexpr int LogoBitmapId = 1268;
    static constexpr int OutputItemBase = 0x300;

    enum Mode { ModeNone = 0, ModeEffect = 1, ModeMic = 2, ModeMusic = 3, ModeOutput = 4 };

    explicit CFStatic(QWidget* parent = nullptr);
    ~CFStatic() override;

    void SetOwner(MessageTarget* owner) { owner_ = owner; }
    // type 3 lays the music inputs' curves out for the plot, type 4 the output channels'.
    void AttachData(CKTV_Data* root, int type);
    void ShowEffect();
    void ShowMicInput(int n);
    void ShowMusicInput(int n);
    void ShowOutputChannel(int n);
    void SetMode(int mode);
    int GetMode() const { return mode_; }
    // Selects band index (-1 none) and draws the plot now.
    void Redraw(int bandIndex);
    void EnableGraph(bool enable);
    virtual void Enable(bool enable);
    void StopNotifyTimer();
    // The shown output channel shares its link group with another channel while linking is on.
    bool IsShownChannelLinked() const;

    // The left button was released over the graph; the owner clears it after handling the
    // notification it causes (until then every tick posts WM_GRAPH_FILTER_CHANGED again).
    int released_ = 0;

    // The editing entry points (also driven by the mouse handlers).
    void TrackPointer(GraphPoint p);
    void BeginHandleDrag(GraphPoint p);
    void EndHandleDrag();
    void OnTimer(unsigned id);

    // State, for the owners and for tests.
    CFilter* CurrentBand() const { return currentBand_; }
    void ClearCurrentBand() { currentBand_ = nullptr; }
    CKTVEQ* BandSet() const { return bandSet_; }
    int SelectedBandIndex() const { return selectedBand_; }
    int NotifiedBandIndex() const { return notifiedBand_; }
    bool HandleHit() const { return handleHit_; }
    bool ChangedFlag() const { return changed_; }
    int DragResult() const { return dragResult_; }
    int ItemId() const { return itemId_; }
    int DataClass() const { return dataClass_; }
    int ShownOutputChannel() const { return shownOutput_; }
    GraphRect PlotRect() const { return plot_; }
    int GridX(int i) const { return (i >= 0 && i < GridLineCount) ? gridX_[std::size_t(i)] : 0; }
    Qt::CursorShape CursorShapeNow() const;
    // The picture (scale and plot), with a plot change not yet painted drawn in.
    const QImage& Surface();
    // Draws scale and plot into the surface without showing it (for pictures and benchmarks).
    void RenderAll();

    // Text and alignment of a band's number: "H" for a high-pass, "L" for a low-pass, else i + 1;
    // left at the plot's right edge or at 20 kHz and above, right at 20 Hz and below, else centred.
    static QString BandNumberText(int kind, int index);
    static int BandNumberAlignment(int handleRight, int plotRight, int freq);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void LayoutPlot();
    bool EnsureSurface();
    void DrawScale(QPainter& p);
    void DrawPlot();
    void DrawEmptyPlot(QPainter& p);
    void DrawOutputPlot(QPainter& p);
    void DrawMusicPlot(QPainter& p);
    void DrawInputLikePlot(QPainter& p, const std::array<GraphPointF, 241>& points, std::uint32_t curveArgb);
    void DrawOutputCurves(QPainter& p);
    void DrawBezierCurve(QPainter& p, const std::array<GraphPointF, 241>& points, std::uint32_t argb);
    void DrawPlotFrame(QPainter& p, const QColor& fill, const QColor& border);
    void DrawGrid(QPainter& p, int divisions, int lines);
    void DrawCurrentBandFill(QPainter& p, const QColor& colour);
    void DrawBandNumbers(QPainter& p, int first);
    void DrawEdgeHandles(QPainter& p, const QColor& fill);
    void DrawLabel(QPainter& p);
    void DrawBypassOverlay(QPainter& p);
    void ApplySelectionRule();
    CFilter* PartnerOf(const CFilter* band) const;
    void CrossoverStep(CFilter* band, GraphPoint p);
    void DragStep(int result);
    void ApplyCursor();
    bool PlotUsable() const;

    MessageTarget* owner_ = nullptr;
    CKTV_Data* root_ = nullptr;
    CEffect_Data* effect_ = nullptr;
    CMIC_InData* currentMic_ = nullptr;
    CMusic_InData* currentMusic_ = nullptr;
    CKTV_OutData* currentOutput_ = nullptr;
    CKTVEQ* bandSet_ = nullptr;
    CFilter* currentBand_ = nullptr;
    Qt::CursorShape moveCursor_ = Qt::SizeAllCursor;
    Qt::CursorShape leftRightCursor_ = Qt::SizeHorCursor;
    Qt::CursorShape upDownCursor_ = Qt::SizeVerCursor;
    std::array<int, GridLineCount> gridX_{};
    GraphRect client_{};
    GraphRect plot_{};
    bool handleHit_ = false;
    int dragResult_ = 0;
    bool changed_ = false;
    int notifiedBand_ = 0;
    int selectedBand_ = -1;
    int mode_ = ModeNone;
    int dataClass_ = 0;
    int itemId_ = 0;
    int shownOutput_ = 0;

    WindowTimers timers_;
    QImage surface_;
    QImage logo_;
    QFont font_;
    // A change of the plot waits for the next paint: several changes in one pass draw once.
    bool plotPending_ = false;
};
