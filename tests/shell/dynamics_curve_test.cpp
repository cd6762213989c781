// The limiter curve: its geometry for a threshold, a knee drag by synthetic mouse input that sets
// the model's limiter threshold (and the linked channel's), the ends of the scale, and the modes
// and states in which it draws nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "model/curve_colours.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/shared_state.h"
#include "shell/dynamics_curve.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"

namespace {

// A client of 450 x 440: the plot is 420 x 420 (one pixel per 0.1 dB), P.bottom at 425.
constexpr int W = 450, H = 440;

class DynamicsCurveTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetModelWorld();
        model = std::make_unique<CKTV_Data>();
        model->LoadFromImage(LiveParameterImage, 0);
        SyncedFlag = 1;
        curve.resize(W, H);
        curve.SetUpPlotArea();
        curve.SetMode(CCOM_EXT_LIMStatic::DrawMode);
        curve.SetModel(model.get());
    }
    void TearDown() override { ResetModelWorld(); }
    void SetThreshold(int channel, int t)
    {
        model->GetOutput(channel)->SetLimiterThreshold(static_cast<std::int16_t>(t));
    }
    QPoint HandleCentre() const { return curve.Plot().handle.center(); }

    std::unique_ptr<CKTV_Data> model;
    CCOM_EXT_LIMStatic curve;
};

TEST_F(DynamicsCurveTest, KneeAndHandleForAThreshold)
{
    struct Case {
        int t;
        QPointF knee;
        QPointF end;
    };
    const Case cases[] = {
        {0, {20, 425}, {440, 425}},     // a stub down to the bottom-left corner, flat along the bottom
        {300, {320, 125}, {440, 125}},  // 0 dB: on the "0" grid line of both axes
        {420, {440, 5}, {440, 5}},      // the top-right corner: no flat part
    };
    const LimiterPlot& p = curve.Plot();
    EXPECT_EQ(p.plot, QRect(20, 5, 420, 420));
    EXPECT_DOUBLE_EQ(p.sx, 1.0);
    EXPECT_EQ(p.start, QPointF(20, 423));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        SetThreshold(0, c.t);
        curve.SetChannel(0);
        EXPECT_EQ(curve.Plot().knee, c.knee);
        EXPECT_EQ(curve.Plot().end, c.end);
        EXPECT_EQ(curve.Plot().handle, QRect(int(c.knee.x() - 3), int(c.knee.y() - 3), 6, 6));
    }
    EXPECT_EQ(5 + int(p.sy * 120), 125);
    EXPECT_EQ(20 + int(p.sx * 300), 320);
}

TEST_F(DynamicsCurveTest, DraggingTheKneeSetsTheThresholdOfTheChannelAndItsGroup)
{
    // Channels 0 and 1 linked: a setter copies to the group.
    ChannelLinkTable[1] = ChannelLinkTable[0].load();
    SetThreshold(0, 300);
    SetThreshold(1, 300);
    curve.SetChannel(0);
    std::vector<int> followed;
    curve.SetCompanions([&](int t) { followed.push_back(t); });

    const QPoint h = HandleCentre();
    SendMouse(&curve, QEvent::MouseMove, h, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(curve.Hover());
    SendMouse(&curve, QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(curve.Dragging());
    // Up 50 pixels (+5 dB); the horizontal position plays no part.
    SendMouse(&curve, QEvent::MouseMove, QPoint(h.x() + 70, 425 - 350), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(model->GetOutput(0)->GetLimiterThreshold(), 350);
    EXPECT_EQ(model->GetOutput(1)->GetLimiterThreshold(), 350);
    EXPECT_EQ(model->GetOutput(0)->IsLimiterDirty(), 1);
    // Above the plot: the top of the scale; below it: the bottom.
    SendMouse(&curve, QEvent::MouseMove, QPoint(h.x(), -40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(model->GetOutput(0)->GetLimiterThreshold(), 420);
    SendMouse(&curve, QEvent::MouseMove, QPoint(h.x(), H + 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(model->GetOutput(0)->GetLimiterThreshold(), 0);
    // The same height again changes nothing.
    SendMouse(&curve, QEvent::MouseMove, QPoint(h.x() - 9, H + 80), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(followed, (std::vector<int>{350, 420, 0}));
    SendMouse(&curve, QEvent::MouseButtonRelease, QPoint(h.x(), H + 80), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(curve.Dragging());
}

TEST_F(DynamicsCurveTest, APressOffTheHandleDoesNotDrag)
{
    SetThreshold(0, 200);
    curve.SetChannel(0);
    const QPoint off(100, 100);
    SendMouse(&curve, QEvent::MouseMove, off, Qt::NoButton, Qt::NoButton);
    SendMouse(&curve, QEvent::MouseButtonPress, off, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&curve, QEvent::MouseMove, QPoint(100, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(curve.Dragging());
    EXPECT_EQ(model->GetOutput(0)->GetLimiterThreshold(), 200);
}

TEST_F(DynamicsCurveTest, WhatIsDrawn)
{
    auto yellowPixels = [&] {
        const QImage image = curve.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(255, 255, 0);
        return n;
    };
    // No channel bound: field, frame and grid, but no handle.
    {
        const QImage image = curve.grab().toImage();
        EXPECT_EQ(QColor(image.pixel(5, H - 3)), QColor(Qt::black));
        EXPECT_EQ(QColor(image.pixel(20, 200)), QColor(0, 180, 0));  // the frame's left edge
        EXPECT_EQ(yellowPixels(), 0);
    }
    SetThreshold(2, 300);
    curve.SetChannel(2);
    EXPECT_GT(yellowPixels(), 10);
    EXPECT_EQ(curve.CurveColour(), OutputCurveColours[2]);
    // Channels 8..11 keep the colour they had.
    curve.SetChannel(9);
    EXPECT_EQ(curve.CurveColour(), OutputCurveColours[2]);

    // Another mode draws nothing and does not drag.
    QWidget holder;
    CCOM_EXT_LIMStatic idle(&holder);
    idle.resize(W, H);
    idle.SetUpPlotArea();
    idle.SetModel(model.get());
    idle.SetChannel(0);
    QImage blank(W, H, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QPainter painter(&blank);
    idle.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    painter.end();
    EXPECT_EQ(qAlpha(blank.pixel(W / 2, H / 2)), 0);
    SendMouse(&idle, QEvent::MouseMove, idle.Plot().handle.center(), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(idle.Hover());
}

TEST_F(DynamicsCurveTest, ADamagedThresholdIsDrawnAtTheEndOfTheScale)
{
    for (int stored : {-5, 999, 32767}) {
        SetThreshold(3, stored);
        curve.SetChannel(3);
        EXPECT_GE(curve.Threshold(), 0);
        EXPECT_LE(curve.Threshold(), 420);
    }
}

}  // namespace
