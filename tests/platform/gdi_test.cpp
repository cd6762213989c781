// Colour values, rectangles, text flags, fonts by cell height, colour-keyed bitmaps, surfaces.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/gui/gdi.h"
#include "support/ui/controls_support.h"

namespace {

class GdiTest : public ::testing::Test, public WithControlsApp {};

TEST_F(GdiTest, ColourValuesHoldRedInTheLowByte) {
    // Red goes in the low byte: 227, 228 and 238 are 0xE3, 0xE4 and 0xEE, packed as 0x00EEE4E3.
    EXPECT_EQ(ColorValue(227, 228, 238), 0x00EEE4E3u);
    EXPECT_EQ(ToQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(ToColorValue(QColor(1, 2, 3)), ColorValue(1, 2, 3));
    EXPECT_EQ(ToQColor(0xFF000080).red(), 0x80) << "the top byte is not part of the colour";
}

TEST_F(GdiTest, RectanglesWithExclusiveAndInclusiveCorners) {
    const GdiRect r{10, 20, 30, 60};
    // Right and bottom are exclusive, so {10, 20, 30, 60} is 20 wide and 40 tall; the inclusive
    // reading adds one pixel each way, giving 21x41.
    EXPECT_EQ(r.ToQRect(), QRect(10, 20, 20, 40));
    EXPECT_EQ(r.InclusiveToQRect(), QRect(10, 20, 21, 41));
    EXPECT_EQ(GdiRect::FromQRect(QRect(10, 20, 20, 40)), r);
    EXPECT_TRUE(r.Contains(10, 20));
    // The left edge belongs to the rectangle but the right edge at 30 does not.
    EXPECT_FALSE(r.Contains(30, 20));
    // Left equal to right gives zero width, which counts as empty whatever the height.
    EXPECT_TRUE((GdiRect{5, 5, 5, 9}).IsEmpty());
}

// As the table shows, 0x24 and 0x25 differ only in horizontal alignment, adding 0x100 adds
// TextDontClip, and adding 0x800 drops TextShowMnemonic.
TEST_F(GdiTest, TextFlagsMapToQtAlignment) {
    struct Case {
        unsigned flags;
        int expected;
    } cases[] = {
        {0x24, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic},
        {0x25, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic},
        {0x124, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic},
        {0x126, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic},
        // Vertical centring needs a single line; a multi-line text starts at the top.
        {0x05, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic},
        {0x825, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
        {0x10, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFlagsToQt(c.flags), c.expected) << std::hex << c.flags;
}

TEST_F(GdiTest, MnemonicsAreStrippedLikeTheClassicCall) {
    // A doubled ampersand stands for a literal one, while a single ampersand is removed, even when
    // it is the last character.
    EXPECT_EQ(StripMnemonic("A&&B"), "A&B");
    EXPECT_EQ(StripMnemonic("&Load"), "Load");
    EXPECT_EQ(StripMnemonic("x&"), "x");
}

TEST_F(GdiTest, CalcRectMeasuresWithoutDrawing) {
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(MakeFont("Arial", 16));
    // With CalcRect the result keeps the given top-left and is exactly one font line tall for a
    // single line.
    const QRect single = DrawText(p, "Hello", QRect(5, 5, 150, 50), 0x24 | TextFlag::CalcRect);
    EXPECT_EQ(single.topLeft(), QPoint(5, 5));
    EXPECT_EQ(single.height(), QFontMetrics(p.font()).height());
    const QRect two = DrawText(p, "a\nb", QRect(0, 0, 150, 50), 0x05 | TextFlag::CalcRect);
    // Two lines need at least two line heights, but less than three.
    EXPECT_GE(two.height(), 2 * QFontMetrics(p.font()).height());
    EXPECT_LT(two.height(), 3 * QFontMetrics(p.font()).height());
    p.end();
    // The image was filled white before measuring, so any pixel other than white would mean text
    // was drawn.
    EXPECT_EQ(image.pixel(10, 10), QColor(Qt::white).rgb()) << "measuring must not draw";
}

TEST_F(GdiTest, EndEllipsisShortensTextThatDoesNotFit) {
    QImage image(40, 20, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setFont(MakeFont("Arial", 14));
    // The text cannot fit in 40 px, so the ellipsis must keep the result within the rectangle's
    // width.
    const QRect r = DrawText(p, "A long entry text", QRect(0, 0, 40, 20), 0x24 | TextFlag::EndEllipsis);
    EXPECT_LE(r.width(), 40);
}

TEST_F(GdiTest, FontsAreMadeByCellHeightWithArialMetrics) {
    // For a cell of 16, for example, the font's line must be 15 or 16 px tall, never 17.
    for (int h : {12, 14, 15, 16, 18, 24}) {
        const QFont f = MakeFont("Arial", h, 400);
        // The largest face whose line fits the cell: exact, or one pixel short where the face's
        // sizes step over it.
        EXPECT_LE(QFontMetrics(f).height(), h) << "cell height " << h;
        EXPECT_GE(QFontMetrics(f).height(), h - 1) << "cell height " << h;
        // Arial is served through Liberation Sans, which must appear among the font's families.
        EXPECT_TRUE(f.families().contains("Liberation Sans"));
    }
    // A negative height is read by its magnitude, so -20 gives a pixel size of 20.
    EXPECT_EQ(MakeFont("Arial", -20).pixelSize(), 20);
    EXPECT_EQ(MakeFont("Arial", 16, 700).weight(), QFont::Bold);
    // A weight above the bold range still maps to Black, the heaviest Qt weight.
    EXPECT_EQ(MakeFont("Arial", 16, 1200).weight(), QFont::Black);
}

TEST_F(GdiTest, TheTopLeftPixelKeysTheTransparentColour) {
    QImage bmp(4, 3, QImage::Format_RGB32);
    bmp.fill(QColor(255, 0, 255));
    bmp.setPixel(1, 1, qRgb(10, 20, 30));
    bmp.setPixel(2, 1, qRgb(10, 20, 30));
    // Only the low 24 bits are compared, so whatever ColorKeyOf puts in the top byte does not
    // matter.
    EXPECT_EQ(ColorKeyOf(bmp) & 0xFFFFFF, 0xFF00FFu);
    const QImage keyed = ApplyColorKey(bmp);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(3, 2)), 0);
    EXPECT_EQ(keyed.pixel(1, 1), qRgb(10, 20, 30));
    const QRegion region = OpaqueRegion(bmp, ColorKeyOf(bmp));
    // Only the two pixels at (1, 1) and (2, 1) differ from the key, so the opaque region is that
    // 2x1 strip.
    EXPECT_EQ(region.boundingRect(), QRect(1, 1, 2, 1));
    // A null image gives a null keyed image and an empty region rather than failing.
    EXPECT_TRUE(ApplyColorKey(QImage()).isNull());
    EXPECT_TRUE(OpaqueRegion(QImage(), 0).isEmpty());
}

TEST_F(GdiTest, WindowRegionShapesAWidget) {
    QWidget w;
    w.resize(10, 10);
    SetWindowRegion(&w, QRegion(0, 0, 5, 5));
    EXPECT_EQ(w.mask().boundingRect(), QRect(0, 0, 5, 5));
    // An empty region clears the mask and leaves the widget unshaped.
    SetWindowRegion(&w, QRegion());
    EXPECT_TRUE(w.mask().isEmpty());
}

TEST_F(GdiTest, OffscreenSurfaceCopiesItsAreaOnceAndReusesItsBuffer) {
    OffscreenSurface surface;
    // Begin fills the 20x10 buffer with red, and the painter it returns draws a blue 5x5 square in
    // one corner.
    QPainter& p = surface.Begin(QSize(20, 10), Qt::red);
    p.fillRect(0, 0, 5, 5, Qt::blue);
    QImage target(30, 30, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        QPainter t(&target);
        surface.BlitTo(t, QPoint(3, 4));
    }
    EXPECT_EQ(QColor(target.pixel(3, 4)), QColor(Qt::blue));
    // The surface drawn at (3, 4) ends at (22, 13), that is 3 + 19 and 4 + 9, its last red pixel,
    // while (23, 4) lies just past its right edge.
    EXPECT_EQ(QColor(target.pixel(22, 13)), QColor(Qt::red));
    EXPECT_EQ(QColor(target.pixel(23, 4)), QColor(Qt::white)) << "nothing beyond the surface's size";
    const uchar* bits = surface.Image().constBits();
    // The second Begin asks for a smaller size and no fill colour, and End closes the painter
    // before the buffer is read.
    surface.Begin(QSize(10, 5));
    surface.End();
    EXPECT_EQ(surface.Image().constBits(), bits) << "a smaller surface reuses the buffer";
}

}  // namespace
