// Bitmap button and PNG button: state looks, hover and pressed tracking, gestures of button 2830,
// right clicks of the preset buttons, mouse-move notification, partners and composition.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "controls/bit_button.h"
#include "controls/btn_png.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

namespace {

// Plain images with no marker pixel; SetUp gives each id its own width.
QImage Filled(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

class BitButtonTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override {
        // Ids 870001 to 870008 get widths 40 to 47, all 20 tall, so a size check can tell which
        // bitmap set the size.
        for (int i = 0; i < 8; ++i) RegisterBitmapResource(870001 + i, Filled(40 + i, 20, QColor(20 * i, 0, 0)));
        parent = std::make_unique<RecordingWindow>();
        parent->resize(300, 100);
        button = new CBitButton(parent.get());
    }
    // Returns and removes the recorded messages of one kind.
    std::vector<RecordedMessage> Take(unsigned msg) { return parent->Take({msg}); }
    SteppedTimerClock clock;
    std::unique_ptr<RecordingWindow> parent;
    CBitButton* button = nullptr;
};

TEST_F(BitButtonTest, TheLookFollowsEnabledCheckHoverAndPressed) {
    // Six ids in the order the table below reads them: idle, hover, pressed, checked, checked with
    // hover (0 here) and checked pressed. The disabled pair is unchecked, then checked.
    button->SetBitmaps(870001, 870002, 870003, 870004, 0, 870006);
    button->SetDisabledBitmaps(870007, 870008);
    button->SetTextColors(1, 2, 3, 4, 5, 6);
    button->SetDisabledTextColor(7);
    struct Case {
        bool enabled, checked, hover, pressed;
        unsigned bitmap;
        std::uint32_t colour;
    } cases[] = {
        {true, false, false, false, 870001, 1}, {true, false, true, false, 870002, 2},
        {true, false, true, true, 870003, 3},   {true, false, false, true, 870001, 1},  // pressed needs hover
        {true, true, false, false, 870004, 4},  {true, true, true, false, 870002, 5},   // checked id 0: unchecked id
        {true, true, true, true, 870006, 6},    {false, false, true, true, 870007, 7},
        {false, true, true, false, 870008, 7},
    };
    // With hover and checked, the colour is 5 while the bitmap falls back to 870002; the disabled
    // colour is 7 whatever the check.
    for (const Case& c : cases) {
        button->setEnabled(c.enabled);
        button->SetCheck(c.checked);
        // A move to (2, 2) sets hover and a move to (-5, -5) clears it, before any press.
        if (c.hover) SendMouse(button, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
        else SendMouse(button, QEvent::MouseMove, QPoint(-5, -5), Qt::NoButton, Qt::NoButton);
        if (c.pressed) SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
        const auto look = button->CurrentLook();
        EXPECT_EQ(look.bitmap, c.bitmap) << c.enabled << c.checked << c.hover << c.pressed;
        EXPECT_EQ(look.textColour, c.colour) << c.enabled << c.checked << c.hover << c.pressed;
        // Released outside, so the next case starts unpressed.
        if (c.pressed) SendMouse(button, QEvent::MouseButtonRelease, QPoint(-5, -5), Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(BitButtonTest, APressWithoutHoverShowsNormalAndLeavingWhileHeldDropsHover) {
    button->SetBitmaps(870001, 870002, 870003);
    // No move came first, so the press has no hover and shows the idle bitmap.
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(button->CurrentLook().bitmap, 870001u);
    SendMouse(button, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(button->CurrentLook().bitmap, 870003u);
    // Leaving while held drops hover but keeps the pressed flag, so the idle look returns until
    // the release clears the flag.
    SendMouse(button, QEvent::MouseMove, QPoint(400, 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(button->IsHover());
    EXPECT_TRUE(button->IsPressedFlag());
    EXPECT_EQ(button->CurrentLook().bitmap, 870001u);
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(400, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(button->IsPressedFlag());
}

TEST_F(BitButtonTest, AClickSignalsButNeverChangesTheCheck) {
    button->SetBitmaps(870001, 870002, 870003);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    button->SetCheck(true);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->GetCheck());
    // The size is that of 870001, the first bitmap given.
    EXPECT_EQ(button->size(), QSize(40, 20)) << "the button takes its bitmap's size";
}

TEST_F(BitButtonTest, GestureButtonReportsClicksLateDoubleClicksAtOnceAndRightPresses) {
    // This reserved id turns on the gesture reports checked below.
    SetDlgCtrlID(button, CBitButton::GestureButtonId);
    auto click = [&](QEvent::Type type) {
        SendMouse(button, type, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
        SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    };
    click(QEvent::MouseButtonPress);
    EXPECT_TRUE(Take(WM_BITBUTTON_CLICK).empty());
    // A single click is held back 200 ms: it is reported at 200 and not at 199.
    clock.Advance(199);
    EXPECT_TRUE(Take(WM_BITBUTTON_CLICK).empty());
    clock.Advance(1);
    EXPECT_EQ(Take(WM_BITBUTTON_CLICK), (std::vector<RecordedMessage>{{WM_BITBUTTON_CLICK, GestureLeftClick, 0}}));
    // A double click inside 200 ms: only the double click.
    click(QEvent::MouseButtonPress);
    clock.Advance(100);
    click(QEvent::MouseButtonDblClick);
    clock.Advance(500);
    EXPECT_EQ(Take(WM_BITBUTTON_CLICK), (std::vector<RecordedMessage>{{WM_BITBUTTON_CLICK, GestureDoubleClick, 0}}));
    // The second press after 200 ms: the click, then the double click.
    click(QEvent::MouseButtonPress);
    // 250 ms is past the window, so the held click is already out before the double click arrives.
    clock.Advance(250);
    click(QEvent::MouseButtonDblClick);
    EXPECT_EQ(Take(WM_BITBUTTON_CLICK), (std::vector<RecordedMessage>{{WM_BITBUTTON_CLICK, GestureLeftClick, 0},
                                                                     {WM_BITBUTTON_CLICK, GestureDoubleClick, 0}}));
    // A right press is reported at once, with its own code.
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Take(WM_BITBUTTON_CLICK), (std::vector<RecordedMessage>{{WM_BITBUTTON_CLICK, GestureRightPress, 0}}));
}

TEST_F(BitButtonTest, PresetButtonsReportRightPressesOnlyWhileThePresetDialogIsOpen) {
    bool open = false;
    // The query is set on the class and shared by all buttons, so the test clears it at the end
    // for later tests.
    CBitButton::SetPresetDialogOpenQuery([&] { return open; });
    for (int id : {2818, 2819, 2824, 2825}) {
        SetDlgCtrlID(button, id);
        for (bool o : {false, true}) {
            open = o;
            SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
            // Of the tested ids, only 2819 and 2824 qualify; 2818 and 2825 stay silent even while
            // the dialog is open.
            const bool expected = o && id >= 2819 && id <= 2824;
            const auto got = Take(WM_BITBUTTON_RCLICK);
            ASSERT_EQ(got.size(), expected ? 1u : 0u) << id << " open " << o;
            if (expected) {
                // The right-click message carries the button's own id.
                EXPECT_EQ(got[0], (RecordedMessage{WM_BITBUTTON_RCLICK, GestureRightPress, id}));
            }
        }
    }
    CBitButton::SetPresetDialogOpenQuery({});
}

TEST_F(BitButtonTest, MouseMoveNotifyIsSentOncePerPoint) {
    SetDlgCtrlID(button, 77);
    button->EnableMouseMoveNotify(true);
    // The second move at the same point sends nothing.
    SendMouse(button, QEvent::MouseMove, QPoint(4, 4), Qt::NoButton, Qt::NoButton);
    SendMouse(button, QEvent::MouseMove, QPoint(4, 4), Qt::NoButton, Qt::NoButton);
    const auto sent = parent->Of(WM_CONTROL_MOUSE_MOVE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lParam, 77);
}

TEST_F(BitButtonTest, CaptionsDrawMnemonicsAndMultiLineWhite) {
    RegisterBitmapResource(870100, Filled(120, 40, QColor(0, 0, 0)));
    button->SetBitmaps(870100, 870100, 870100);
    button->setFont(QFont("Liberation Sans", 20));
    // A doubled ampersand draws one literal ampersand instead of a mnemonic.
    button->setText("A&&B");
    // 0x0000FF must come out red, so the low byte of these colours is the red one.
    button->SetTextColors(0x0000FF, 0, 0, 0, 0, 0);
    QImage shot = button->grab().toImage();
    int red = 0, white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c(shot.pixel(x, y));
            if (c.red() > 200 && c.green() < 60) ++red;
        }
    EXPECT_GT(red, 10);
    // Multi-line captions ignore the set colour and draw in white.
    button->SetMultiLine(true);
    shot = button->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)) == QColor(Qt::white)) ++white;
    EXPECT_GT(white, 10) << "multi-line captions are white";
}

TEST_F(BitButtonTest, AMissingBitmapPaintsButtonFace) {
    button->SetBitmaps(999999, 0, 0);
    button->resize(30, 20);
    const QImage shot = button->grab().toImage();
    // 240, 240, 240 is the face colour expected when the bitmap cannot be loaded.
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(240, 240, 240));
}

class PngButtonTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override {
        // LanguageFlag is global; it is reset here and in TearDown so that no test sees another
        // test's language.
        LanguageFlag = 0;
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
        for (int i = 0; i < 6; ++i) {
            QImage image(20, 10, QImage::Format_ARGB32);
            image.fill(colours[i]);
            // Pixel (0, 0) of each picture is fully transparent, which the composition test reads.
            image.setPixel(0, 0, qRgba(0, 0, 0, 0));
            RegisterPngResource(860001 + i, image);
        }
        QImage big(40, 20, QImage::Format_ARGB32);
        big.fill(Qt::white);
        // Twice the size of the others; it is used as a hover picture that must be scaled down.
        RegisterPngResource(860010, big);
    }
    void TearDown() override { LanguageFlag = 0; }
    SteppedTimerClock clock;
};

TEST_F(PngButtonTest, SlotsFollowStateAndLanguageAndMissingPicturesFallBack) {
    QWidget parent;
    CBtnPng b(&parent);
    b.SetPngImages(860001, 860002, 860003);
    // The button takes the 20 x 10 size of its pictures.
    EXPECT_EQ(b.size(), QSize(20, 10));
    // No checked pictures: checked shows the picture composed last before them (pressed).
    b.SetCheck(true);
    EXPECT_EQ(b.CurrentSlot(), CBtnPng::CheckedNormal);
    // The checked slot shares the very object of the Pressed slot, as the address comparison
    // shows.
    EXPECT_EQ(b.PictureFor(CBtnPng::CheckedNormal), &*b.PictureFor(CBtnPng::Pressed));
    b.SetChinesePngImages(860004, 860005, 860006, 860004, 860005, 860006);
    for (int lang : {0, 1, 2}) {
        LanguageFlag = lang;
        // Any non-zero language selects the Chinese checked slot once Chinese pictures exist.
        EXPECT_EQ(b.CurrentSlot(), lang == 0 ? CBtnPng::CheckedNormal : CBtnPng::CnCheckedNormal) << lang;
    }
    CBtnPng noChinese(&parent);
    noChinese.SetPngImages(860001, 860002, 860003);
    LanguageFlag = 1;
    // noChinese is unchecked, and with no Chinese pictures language 1 still gives Normal.
    EXPECT_EQ(noChinese.CurrentSlot(), CBtnPng::Normal);
}

TEST_F(PngButtonTest, SettingTheSameCheckRepaintsNothingAndUncheckingClearsPartnerHover) {
    QWidget parent;
    CBtnPng b(&parent), p1(&parent), p2(&parent);
    b.SetPngImages(860001, 860002, 860003);
    b.SetPartnerButtons(&p1, &p2);
    parent.show();
    ProcessEvents();
    b.SetCheck(true);
    ProcessEvents();
    // ProcessEvents flushes the paint queued by the first SetCheck, so the count below measures
    // only the repeated call.
    const int paints = b.PaintCount();
    b.SetCheck(true);
    ProcessEvents();
    EXPECT_EQ(b.PaintCount(), paints);
    p1.SetHoverFlag(true);
    // Unchecking clears the hover of a partner that was set by hand.
    b.SetCheck(false);
    EXPECT_FALSE(p1.IsHover());
}

TEST_F(PngButtonTest, HoverComesFromTheOneMillisecondReportAndPartnersFollowWhileUnchecked) {
    QWidget parent;
    CBtnPng b(&parent), partner(&parent);
    b.SetPngImages(860001, 860002, 860003);
    b.SetPartnerButtons(&partner, nullptr);
    SendMouse(&b, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(b.IsHover()) << "nothing changes until the hover report";
    // Hover is set by a report after 1 ms, so the clock must move. The unchecked button passes the
    // hover on to its partner.
    clock.Advance(1);
    EXPECT_TRUE(b.IsHover());
    EXPECT_TRUE(partner.IsHover());
    // Leaving clears both at once, with no clock step.
    SendMouse(&b, QEvent::MouseMove, QPoint(300, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(b.IsHover());
    EXPECT_FALSE(partner.IsHover());
    b.SetCheck(true);
    SendMouse(&b, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    clock.Advance(1);
    EXPECT_TRUE(b.IsHover());
    EXPECT_FALSE(partner.IsHover()) << "a checked button leaves its partners alone";
}

TEST_F(PngButtonTest, PicturesComposeOverTheParentAndScaleIntoTheNormalSize) {
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(200, 0, 0));
    parent.setPalette(pal);
    parent.resize(100, 50);
    CBtnPng b(&parent);
    b.SetPngImages(860003, 860010, 860010);
    b.move(10, 10);
    parent.show();
    ProcessEvents();
    QImage shot = parent.grab().toImage();
    // The button sits at (10, 10), so this is the transparent pixel of picture 860003.
    EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(200, 0, 0)) << "the transparent corner shows the parent";
    EXPECT_EQ(QColor(shot.pixel(15, 15)), QColor(Qt::blue));
    // The hover picture is twice the size; it is drawn scaled into 20 x 10.
    SendMouse(&b, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    clock.Advance(1);
    shot = parent.grab().toImage();
    // (29, 19) is the button's last pixel, 10 + 19 and 10 + 9, so the 40 x 20 hover picture fills
    // exactly the 20 x 10 button; (31, 21) lies outside it.
    EXPECT_EQ(QColor(shot.pixel(29, 19)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(31, 21)), QColor(200, 0, 0));
}

TEST_F(PngButtonTest, MissingImagesNeverCrash) {
    QWidget parent;
    CBtnPng b(&parent);
    b.SetPngImages(999991, 860002, 999993);
    // The first picture fails to load, so the size comes from 860002.
    EXPECT_EQ(b.ImageSize(), QSize(20, 10)) << "sized from the first image that loaded";
    CBtnPng none(&parent);
    none.SetPngImages(999991, 999992, 999993);
    none.SetCheck(true);
    none.grab();  // paints nothing, crashes nothing
    // With no picture loaded, the current slot has none, and painting must cope with that.
    EXPECT_EQ(none.PictureFor(none.CurrentSlot()), nullptr);
}

}  // namespace
