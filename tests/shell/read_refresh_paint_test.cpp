// The end of a full read in the running program, shown on the offscreen platform: the model loaded
// from the device's image, every panel refreshed and the window repainted, with every control
// the output editor and each of its controls painted once, its response graph above all (it used to
// draw two or three times).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>

#include "controls/response_graph.h"
#include "model/parameter_image.h"
#include "output/output_dlg.h"
#include "shell/main_frame.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

// Counts the paints of every widget while it lives.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Of(QObject* o) const { return paints_.count(o) ? paints_.at(o) : 0; }
    // The most paints of one widget inside `within` (the widget itself included).
    int Most(const QWidget* within) const {
        int most = 0;
        for (const auto& [o, n] : paints_) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && (w == within || within->isAncestorOf(w))) most = std::max(most, n);
        }
        return most;
    }
    int Within(const QWidget* within) const {
        int count = 0;
        for (const auto& [o, n] : paints_) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && (w == within || within->isAncestorOf(w))) ++count;
        }
        return count;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_[watched];
        return false;
    }

private:
    std::map<QObject*, int> paints_;
};

class ReadRefreshPaint : public ::testing::Test, protected WithControlsApp {
protected:
    AppRig rig_;
};

TEST_F(ReadRefreshPaint, AFullReadPaintsTheGraphAndEveryPanelOnce) {
    ASSERT_TRUE(rig_.Start());
    QWidget* frame = rig_.App().Frame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* editor = dynamic_cast<COutputDlg*>(&rig_.View().Output());
    ASSERT_NE(editor, nullptr);
    CFStatic* graph = editor->Graph();
    ASSERT_TRUE(graph->isVisible());
    ProcessEvents();

    // Two reads: the device's own values, then the start-up values back (each changes the bands).
    const std::vector<std::uint8_t> startup(LiveParameterImage, LiveParameterImage + ImageSize);
    for (const bool fromDevice : {true, false}) {
        SCOPED_TRACE(fromDevice ? "the device's values" : "the program's start-up values");
        const std::vector<std::uint8_t> image = fromDevice ? rig_.device.Image(0) : startup;
        std::memcpy(LiveParameterImage, image.data(), ImageSize);
        PaintCounter paints;
        rig_.View().OnRowsReadDone(0);
        ProcessEvents();
        EXPECT_EQ(paints.Of(graph), 1);
        // The editor with its 31 band columns, crossover, level, delay and phase controls.
        EXPECT_EQ(paints.Most(editor), 1);
        EXPECT_GT(paints.Within(editor), 31 * 3) << "the band columns repainted";
    }
}

}  // namespace
