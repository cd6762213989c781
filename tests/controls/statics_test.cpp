// Text statics, the gradient progress bar (also moved from a worker thread), the Chinese/English
// name edit and the colour menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <thread>

#include "controls/ch_en_edit.h"
#include "controls/color_list_ctrl.h"
#include "controls/color_menu.h"
#include "controls/font_static.h"
#include "controls/gradient_progress.h"
#include "controls/transparent_static.h"
#include "platform/gui/gdi.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

class StaticsTest : public ::testing::Test, public WithControlsApp {};

// PlanGradient(100, 50, ...) must end its last band at or past 50 while that band starts before
// 50. The background begins where the last band ends, and the first band carries the start colour.
TEST_F(StaticsTest, GradientBandsEndOnTheFirstEdgeAtOrBeyondTheExtent) {
    const std::uint32_t red = ColorValue(255, 0, 0), blue = ColorValue(0, 0, 255);
    GradientPlan plan = PlanGradient(100, 50, red, blue);
    ASSERT_FALSE(plan.bands.empty());
    EXPECT_GE(plan.bands.back().to, 50);
    EXPECT_LT(plan.bands.back().from, 50);
    EXPECT_EQ(plan.backgroundFrom, plan.bands.back().to);
    EXPECT_EQ(plan.bands.front().colour, red);
    // Narrower than 255 steps: zero-width bands are fine, the bar still reaches the extent.
    plan = PlanGradient(100, 100, red, blue);
    EXPECT_EQ(plan.bands.size(), 255u);
    EXPECT_EQ(plan.bands.back().to, 100);
    // When the bands fill the whole width there is no background strip, shown as -1.
    EXPECT_EQ(plan.backgroundFrom, -1);
    // One colour: no division by zero.
    plan = PlanGradient(100, 30, red, red);
    EXPECT_EQ(plan.bands.size(), 1u);
}

// The bar is 255 wide. SetPos(500) is clamped to the upper bound 100, so pixel 0 is pure red and
// pixel 250 is near blue. At 50 the bar fills about half, so pixel 200 is background grey.
TEST_F(StaticsTest, ProgressBarShowsEmptyFullAndClampsAboveTheUpperBound) {
    CGradientProgressCtrl bar;
    bar.resize(255, 10);
    bar.SetBkColor(ColorValue(128, 128, 128));
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.GetPos(), 0);
    QImage shot = bar.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 5)), QColor(128, 128, 128)) << "position 0: empty";
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos(), 100);
    shot = bar.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 5)), QColor(255, 0, 0));
    EXPECT_GT(QColor(shot.pixel(250, 5)).blue(), 200) << "full: the gradient reaches blue";
    bar.SetPos(50);
    shot = bar.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(200, 5)), QColor(128, 128, 128));
    bar.SetRange(0, 0);
    bar.SetPos(0);
    EXPECT_FALSE(bar.grab().isNull()) << "a zero range draws an empty bar";
}

// shownPos records what GetPos returns. With bounds given as 50..10, position 30 reads back as 10.
// Negative ranges keep -50. A position below the lower bound, -7, is kept as is. Near the top of a
// 1<<30 range the value survives unchanged. Empty sizes are grabbed only to prove painting does
// not fail.
TEST_F(StaticsTest, ProgressBarOddRangesAndSizesPaintSanely) {
    struct Case {
        QSize size;
        int lower, upper, pos;
        bool vertical;
        int shownPos;
    } cases[] = {
        {QSize(0, 0), 0, 100, 50, false, 50},
        {QSize(1, 1), 0, 100, 100, true, 100},
        {QSize(100, 0), 0, 100, 70, true, 70},  // vertical with no height
        {QSize(100, 10), 0, 0, 5, false, 0},    // zero range
        {QSize(100, 10), 50, 10, 30, false, 10},  // bounds the wrong way round
        {QSize(100, 10), -100, -10, -50, false, -50},
        {QSize(100, 10), 0, 100, -7, false, -7},
        {QSize(100, 10), 0, 1 << 30, (1 << 30) - 1, false, (1 << 30) - 1},
    };
    for (const auto& c : cases) {
        CGradientProgressCtrl bar;
        bar.resize(c.size);
        bar.SetVertical(c.vertical);
        bar.SetRange(c.lower, c.upper);
        bar.SetPos(c.pos);
        EXPECT_EQ(bar.GetPos(), c.shownPos) << c.lower << ".." << c.upper << " at " << c.pos;
        if (!c.size.isEmpty()) EXPECT_FALSE(bar.grab().isNull());
        else bar.grab();
    }
    // A zero-size plan yields at most one band.
    EXPECT_TRUE(PlanGradient(0, 0, ColorValue(255, 0, 0), ColorValue(0, 0, 255)).bands.size() <= 1u);
}

// A worker thread sets positions 1 to 1000 while the UI thread repaints in a loop. At the end the
// position must be 1000 and the right end must show the blue end of the gradient.
TEST_F(StaticsTest, AWorkerMovesTheBarWhileTheUiThreadPaints) {
    CGradientProgressCtrl bar;
    bar.resize(200, 12);
    bar.SetRange(0, 1000);
    bar.show();
    // Atomic so that the UI loop sees the worker's finish across threads.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 1; i <= 1000; ++i) {
            bar.SetPos(i);
            (void)bar.GetPos();
            (void)bar.GetRangeUpper();
        }
        done = true;
    });
    while (!done) {
        bar.repaint();
        QCoreApplication::processEvents();
    }
    // Join first, then flush events, so the last SetPos has taken effect before the checks.
    worker.join();
    ProcessEvents();
    EXPECT_EQ(bar.GetPos(), 1000);
    const QImage shot = bar.grab().toImage();
    EXPECT_GT(QColor(shot.pixel(195, 6)).blue(), 200);
}

// Each case maps style bits to the text flags they produce; 0x40 and 0x80 give different flags,
// and combined bits follow the table. The last block shows that a call repeating the colour stores
// only the height: after 0x80 the flags still hold the 0x124 from the 0x40 call.
TEST_F(StaticsTest, FontStaticStyleBitsAlignmentAndUnchangedColour) {
    struct Case {
        unsigned bits, flags;
    } cases[] = {{0x20, 0x125}, {0x80, 0x126}, {0x40, 0x124}, {0x01, 0x125}, {0x21, 0x125}, {0xC0, 0x126}};
    std::uint32_t colour = 1;
    for (const Case& c : cases) {
        CFontStatic label("Text");
        label.SetTextStyle("", 14, colour++, c.bits);
        EXPECT_EQ(label.TextFlags(), c.flags) << std::hex << c.bits;
    }
    CFontStatic label("Text");
    label.SetTextStyle("", 14, 0x0000FF, 0x40);
    label.SetTextStyle("", 18, 0x0000FF, 0x80);  // same colour: height stored, nothing else
    EXPECT_EQ(label.FontHeight(), 18);
    EXPECT_EQ(label.TextFlags(), 0x124u);
    EXPECT_EQ(label.StyleFlags()[0], 1);
}

TEST_F(StaticsTest, FontStaticDrawsItsWindowTextWhereItsAlignmentSays) {
    // Bounding box of every pixel whose red channel exceeds 128; on the black parent this is the
    // red text.
    auto inkBounds = [](const QImage& image) {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)).red() > 128) r |= QRect(x, y, 1, 1);
        return r;
    };
    QWidget parent;
    parent.resize(200, 30);
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::black);
    parent.setPalette(pal);
    parent.setAutoFillBackground(true);
    CFontStatic label("Gain", &parent);
    label.resize(200, 30);
    label.SetTextStyle("", 18, ColorValue(255, 0, 0), 0x40);
    const QRect left = inkBounds(parent.grab().toImage());
    // The blue channel differs by one so that the colour changes and the new 0x80 alignment is
    // applied rather than skipped.
    label.SetTextStyle("", 18, ColorValue(255, 0, 1), 0x80);
    const QRect right = inkBounds(parent.grab().toImage());
    ASSERT_TRUE(left.isValid());
    EXPECT_LT(left.left(), 5);
    EXPECT_GT(right.right(), 194);
    EXPECT_NEAR(left.center().y(), 15, 3);
}

// Limit 13 bytes; the character counts as two bytes and must start at an even byte offset. "abc"
// is 3 bytes, so a space pads it to 4 and the character ends at 6. With 11 bytes the space makes
// 12, and the character would reach 14. With 12 bytes the padded character would need 15, so
// nothing is added. When double-byte input is not allowed, the text stays unchanged.
TEST_F(StaticsTest, ChineseCharactersStartOnEvenBytesWithinTheLimit) {
    const QChar zhong(0x4E2D);
    struct Case {
        QString start;
        bool allow;
        QString expected;
    } cases[] = {
        {"ab", true, QString("ab") + zhong},
        {"abc", true, QString("abc ") + zhong},
        {"abc", false, "abc"},
        {"abcdefghijk", true, "abcdefghijk "},   // 11 bytes: the space fits, the character does not
        {"abcdefghijkl", true, "abcdefghijkl"},  // 12 bytes: nothing fits
    };
    for (const Case& c : cases) {
        CChEnEdit edit;
        edit.SetLimitText(13);
        edit.SetAllowDoubleByte(c.allow);
        edit.setText(c.start);
        edit.TypeCharacter(zhong);
        EXPECT_EQ(edit.text(), c.expected) << c.start.toStdString();
        EXPECT_LE(CChEnEdit::ByteLength(edit.text()), 13);
    }
    // Plain ASCII typing still goes through unchanged.
    CChEnEdit edit;
    edit.setText("abc");
    QTest::keyClicks(&edit, "de");
    EXPECT_EQ(edit.text(), "abcde");
}

// SetText compares against its own last value, so a text changed through setText is not restored
// by repeating the same SetText. SetTextColor(255) gives pure red in the palette.
TEST_F(StaticsTest, TransparentStaticSetsOnlyChangedTextAndColourMenuLoadsItsItems) {
    CTransparentStatic s;
    s.SetText("one");
    s.setText("changed elsewhere");
    s.SetText("one");
    EXPECT_EQ(s.text(), "changed elsewhere") << "an unchanged text is not set again";
    s.SetTextColor(255);
    EXPECT_EQ(s.palette().color(QPalette::WindowText), QColor(255, 0, 0));

    InstallSkin();
    CColorMenu menu;
    // Menu 962 loads four items; an unknown id fails to load, and every item measures 150 wide.
    ASSERT_TRUE(menu.LoadMenu(962));
    EXPECT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[0]->text(), QString::fromUtf8("生成新联调组"));
    menu.EnableItem(32773, false);
    EXPECT_FALSE(menu.Item(32773)->isEnabled());
    EXPECT_FALSE(menu.LoadMenu(999999));
    EXPECT_EQ(CColorMenu::MeasureItem().width(), 150);
}

// Cell (1,0) gets text colour 1, then row 1 gets 3; the later row record wins. An uncoloured cell
// falls back to the system window-text colour. Deleting row 1 removes all its records, and an
// out-of-range row is refused.
TEST_F(StaticsTest, ColourListTakesTheLastMatchingRecord) {
    CColorListCtrl list;
    list.setColumnCount(2);
    list.setRowCount(3);
    list.SetItemColor(1, 0, 1, 2);
    list.SetRowColor(1, 3, 4);
    EXPECT_EQ(list.ColoursFor(1, 0).text, 3u);
    EXPECT_EQ(list.ColoursFor(0, 0).text, SysColor::WindowText);
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.Records().size(), 0u);
    EXPECT_FALSE(list.DeleteItem(7));
}

}  // namespace
