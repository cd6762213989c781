#pragma once
// The limiter curve of one output channel: input level across, output level up, both from -30 to
// +12 dB (0..420 in 0.1 dB), the output following the input up to the threshold and staying there
// above it. Dragging the yellow knee handle up or down sets the channel's limiter threshold in the
// model. Only display mode 3 draws and answers the mouse.
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>

class CKTV_Data;
class CKTV_OutData;

// The geometry of the plot for a control of a given size and a threshold: pure, so it can be
// checked without drawing.
struct LimiterPlot {
    static constexpr int MaxThreshold = 420;

    QRect client;
    QRect plot;          // P: the client moved in 20 left, 5 top, 10 right, 15 bottom
    double sx = 0, sy = 0;
    QPointF start;       // A
    QPointF knee;        // K
    QPointF end;         // E
    QRect handle;        // H, 6 x 6 around K

    LimiterPlot() = default;
    explicit LimiterPlot(const QRect& clientRect);
    // K, E and H for threshold t.
    void Place(int t);
    // The threshold for a pointer height (clamped to 0..420).
    int ThresholdAt(int y) const;
};

class CCOM_EXT_LIMStatic : public QWidget {
public:
    static constexpr int DrawMode = 3;

    explicit CCOM_EXT_LIMStatic(QWidget* parent = nullptr);

    void SetUpPlotArea();
    void SetMode(int mode);
    void SetModel(CKTV_Data* model) { model_ = model; }
    void SetChannel(int channel);
    // Re-reads the bound record's limiter values and redraws.
    void Refresh();
    // Called with the new threshold after each step of a knee drag (the owner's companion
    // controls follow it).
    void SetCompanions(std::function<void(int threshold)> follow) { follow_ = std::move(follow); }
    void Redraw() { update(); }

    // The ratio routine: from a pointer height, the compressor ratio of the bound record.
    void DragRatio(int y);
    void DragKnee(int y);

    int Mode() const { return mode_; }
    int Channel() const { return channel_; }
    int Threshold() const { return threshold_; }
    bool Hover() const { return hover_; }
    bool Dragging() const { return dragging_; }
    std::uint32_t CurveColour() const { return colour_; }
    const LimiterPlot& Plot() const { return plot_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ReadLimiter();
    void UpdateCursor();

    CKTV_Data* model_ = nullptr;
    CKTV_OutData* record_ = nullptr;
    int threshold_ = 0, attack_ = 0, release_ = 0;
    int channel_ = 0;
    int mode_ = 0;
    LimiterPlot plot_;
    bool hover_ = false;
    bool dragging_ = false;
    std::uint32_t colour_ = 0xFF000000;  // opaque black until a channel 0..7 is bound
    std::function<void(int)> follow_;
};
