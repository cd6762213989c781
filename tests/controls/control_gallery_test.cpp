// Writes a picture of each control in its main states into VOXA_GALLERY_DIR for a reviewer to
// look at. Nothing is compared; the test only checks that the pictures were written.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/bit_button.h"
#include "controls/channel_line_panel.h"
#include "controls/combo_button.h"
#include "controls/drop_list.h"
#include "controls/response_graph.h"
#include "controls/tab_ctrl.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

#if __has_include("resources/skin.h")
#include "resources/skin.h"
#define VOXA_GALLERY_HAS_SKIN 1
#endif

namespace {

class ControlGallery : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
#ifdef VOXA_GALLERY_HAS_SKIN
        InstallSkin();
#endif
        ResetSharedState();
        ResetViewSelection();
        ResetModelState();
        ASSERT_FALSE(GalleryDir().isEmpty());
    }
    void TearDown() override { ResetViewSelection(); }
    void Save(const QString& name, const QImage& image) { EXPECT_TRUE(SaveGalleryImage(name, image)) << name.toStdString(); }
};

// A channel with a few bands and a crossover, the way an installer leaves it.
void ShapeChannel(CKTV_OutData& out) {
    out.GetBand(3)->SetGainSteps(290);    // 40 Hz +9 dB
    out.GetBand(12)->SetGainSteps(150);   // 315 Hz -5 dB
    out.GetBand(12)->SetBandwidthIndex(40);
    out.GetBand(20)->SetGainSteps(240);   // 2 kHz +4 dB
    out.GetBand(27)->SetGainSteps(120);   // 10 kHz -8 dB
    out.GetHighPass()->SetFreq(60, false);
    out.GetLowPass()->SetFreq(9000, false);
}

TEST_F(ControlGallery, ResponseGraph) {
    SteppedTimerClock clock;
    CKTV_Data root;
    ShapeChannel(*root.GetOutput(0));
    root.GetOutput(2)->GetBand(15)->SetGainSteps(300);
    root.GetOutput(2)->GetHighPass()->SetFreq(200, false);
    CFStatic graph;
    graph.resize(1210, 320);
    graph.AttachData(&root, 4);
    graph.ShowOutputChannel(0);
    graph.SetMode(4);
    graph.RenderAll();
    Save(QStringLiteral("graph_output_plain"), graph.Surface());
    ChannelCurveShown[2] = 1;
    graph.Redraw(12);
    graph.RenderAll();
    Save(QStringLiteral("graph_output_band13_with_ch3"), graph.Surface());
    graph.Redraw(root.GetOutput(0)->GetHighPassIndex());
    graph.RenderAll();
    Save(QStringLiteral("graph_output_highpass"), graph.Surface());

    CFStatic music;
    music.resize(1210, 320);
    music.AttachData(&root, 3);
    root.GetMusicInput(0)->GetBand(4)->SetGainSteps(280);
    root.GetMusicInput(0)->GetBand(9)->SetGainSteps(130);
    music.ShowMusicInput(0);
    music.SetMode(3);
    music.Redraw(4);
    music.RenderAll();
    Save(QStringLiteral("graph_music_band5"), music.Surface());

    CFStatic empty;
    empty.resize(1210, 320);
    empty.AttachData(nullptr, 4);
    empty.RenderAll();
    Save(QStringLiteral("graph_empty"), empty.Surface());
}

TEST_F(ControlGallery, TabControl) {
    CSkinTabCtrl::EnableCustomLook(1, 0x1F);
    CSkinTabCtrl tab;
    tab.SetBkColor(ColorValue(227, 228, 238));
    tab.EnableDraw(2);
    tab.Create(nullptr, QRect(0, 0, 420, 160), 1000);
    Save(QStringLiteral("tab_empty"), tab.grab().toImage());
    tab.SetItemSize(QSize(90, 26));
    for (const char* t : {"Output", "Mixer", "Inputs", "Effect", "A long tab caption"})
        tab.InsertItem(tab.GetItemCount(), QString::fromLatin1(t));
    tab.SetCurSel(1);
    tab.grab();
    Save(QStringLiteral("tab_with_tabs"), tab.grab().toImage());
    CSkinTabCtrl::EnableCustomLook(0, 0);
}

TEST_F(ControlGallery, ComboButtonAndDropList) {
    RecordingWindow parent;
    parent.resize(300, 260);
    parent.setStyleSheet(QStringLiteral("background: #292c33"));
    auto* combo = new CComBoxBtn(&parent);
    combo->setGeometry(20, 20, 140, 24);
    combo->SetBitmaps(1273, 1274);
    ASSERT_TRUE(combo->CreateDropList(&parent, 1));
    for (const char* t : {"Hi.Level", "AUX", "S/PDIF", "Bluetooth", "20Hz", "25Hz", "32Hz", "40Hz", "50Hz"})
        combo->AddString(QString::fromLatin1(t));
    combo->SetCurSel(0);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    Save(QStringLiteral("combo_normal"), combo->grab().toImage());
    QTest::mouseMove(combo, QPoint(20, 10));
    Save(QStringLiteral("combo_hover"), combo->grab().toImage());
    combo->ShowDropDown();
    CDropListBox* list = combo->DropList();
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(2)).center());
    Save(QStringLiteral("droplist_open"), combo->DropWindow()->grab().toImage());
    combo->DropWindow()->hide();
    combo->setEnabled(false);
    Save(QStringLiteral("combo_disabled"), combo->grab().toImage());
}

TEST_F(ControlGallery, ChannelLinePanel) {
    QWidget host;
    auto* panel = new CChangnal_Line(&host);
    panel->OnInitDialog();
    panel->setFixedSize(40, 320);
    for (int c : {1, 4, 9}) panel->OnChannelButton(c);
    Save(QStringLiteral("channel_line"), panel->grab().toImage());
}

}  // namespace
