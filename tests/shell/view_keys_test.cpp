// The main view's keys in the running program: Tab on the output editor's page leads into the
// editor's first band edit whatever widget of the view has the focus (Qt's own focus chain must
// not take it first), and the user types on from there to the device; Enter and Escape anywhere
// in the view take the focus to the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/num_edit.h"
#include "link/link_state.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "output/output_dlg.h"
#include "resources/output_template.h"
#include "shell/main_frame.h"
#include "support/image_fields.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

using namespace output_layout;

constexpr int OutputPageButton = 2561;
constexpr int LinkButton = 1413;

struct TabCase {
    std::uint8_t eqMode;  // every output row on the device: 0 parametric, 1 graphic
    int firstEdit;        // the mode's first band edit
    const char* typed;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << (c.eqMode ? "graphic" : "parametric") << ", edit " << c.firstEdit; }

class ViewKeys : public ::testing::TestWithParam<TabCase>, protected WithControlsApp {
protected:
    // eqMode: the byte every output row holds on the device (0 parametric, 1 graphic).
    void StartWith(std::uint8_t eqMode) {
        std::vector<std::uint8_t> image = rig.device.Image(0);
        for (int c = 0; c < 12; ++c) image[std::size_t(OutputRowStart(c) + OutRow::EqMode)] = eqMode;
        rig.device.SetImage(0, image);
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.Connect());
        editor = dynamic_cast<COutputDlg*>(&rig.View().Output());
        ASSERT_NE(editor, nullptr);
        QWidget* frame = rig.App().Frame();
        frame->show();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void TearDown() override {
        EXPECT_TRUE(rig.device.Violations().empty()) << rig.device.Violations().front();
        rig.Stop();
    }
    void OpenOutputPage() {
        QTest::mouseClick(rig.View().Button(OutputPageButton), Qt::LeftButton);
        ProcessEvents();
        ASSERT_EQ(rig.View().CurrentPage(), 1);
        ASSERT_TRUE(editor->isVisible());
    }
    void FocusOn(QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->setFocus();
        ProcessEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // A key as the user presses it: to the widget that has the focus.
    void Press(int key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    }
    bool Settle() {
        const int polls = rig.device.Counters().polls;
        return rig.PumpUntil([&] {
            return rig.device.Counters().polls >= polls + 2 && rig.View().Link().command.Count() == 0 && TransferBusy == 0;
        });
    }

    AppRig rig;
    COutputDlg* editor = nullptr;
};

}  // namespace

// Tab from a button of the view, from a button inside the editor and from the view itself, in
// both equaliser modes: the first band edit of the mode takes the focus (the frequency row in
// parametric mode, the gain row in graphic mode), and what the user then types reaches the device.
TEST_P(ViewKeys, TabOnTheOutputPageLeadsIntoTheFirstBandEditAndTypingGoesOnToTheDevice) {
    const TabCase c = GetParam();
    {
        StartWith(c.eqMode);
        OpenOutputPage();
        const int channel = SelectedOutputChannel;
        CNumEdit* first = editor->Edit(c.firstEdit);
        ASSERT_NE(first, nullptr);

        for (QWidget* from : std::initializer_list<QWidget*>{rig.View().Button(LinkButton), editor->BitButton(AllBypass),
                                                              &rig.View()}) {
            if (!from) continue;
            FocusOn(from);
            Press(Qt::Key_Tab);
            EXPECT_TRUE(rig.PumpUntil([&] { return QApplication::focusWidget() == first; }, 10))
                << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        }
        ASSERT_EQ(QApplication::focusWidget(), first);

        // The user goes on typing into the edit Tab led to.
        const std::vector<std::uint8_t> before = rig.device.Image(0);
        rig.device.ClearLog();
        QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(first, QString::fromLatin1(c.typed));
        Press(Qt::Key_Return);
        ASSERT_TRUE(Settle());
        const std::vector<std::uint8_t> after = rig.device.Image(0);
        const int start = OutputRowStart(channel);
        EXPECT_NE(FirstImageDifference(before.data(), after.data(), ImageSize), "") << "the device got nothing";
        rig.View().Model().StoreToImage();
        EXPECT_EQ(FirstImageDifference(LiveParameterImage, after.data(), ImageSize,
                                       [&](int offset) { return offset < start || offset >= start + OutRow::Name; }),
                  "");
        EXPECT_EQ(first->text().toDouble(), QString::fromLatin1(c.typed).toDouble());
    }
}

// The keys go to their widget as well; only the focus moves to the view.
TEST_P(ViewKeys, EnterAndEscapeAnywhereInTheViewTakeTheFocusToTheView) {
    StartWith(GetParam().eqMode);
    OpenOutputPage();
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        for (QWidget* from : std::initializer_list<QWidget*>{rig.View().Button(LinkButton), editor->BitButton(AllBypass)}) {
            if (!from) continue;
            FocusOn(from);
            Press(key);
            ProcessEvents();
            EXPECT_EQ(QApplication::focusWidget(), &rig.View()) << "key " << std::hex << key;
        }
    }
    // Enter on the LINK button did not press it.
    EXPECT_TRUE(DeviceConnected);
}

INSTANTIATE_TEST_SUITE_P(EqModes, ViewKeys,
                         ::testing::Values(TabCase{0, BandFreq, "31"}, TabCase{1, BandGain, "-4"}),
                         [](const auto& info) { return std::string(info.param.eqMode ? "Graphic" : "Parametric"); });
