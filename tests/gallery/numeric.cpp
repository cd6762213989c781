// Pictures of the numeric entry controls into control-gallery/: a numeric edit of every text kind
// family in each language (idle and highlighted), numeric spins, and the step buttons of
// read-only delay edits in each zone.
#include <QPainter>

#include <memory>

#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/spin_btn.h"
#include "controls/transparent_static.h"
#include "gallery/gallery.h"
#include "gallery/page_kit.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// One row of the kinds sheet. The edit gets scale, offset, range, kind and unit from the row, then
// shows each entry of values in turn.
struct KindRow {
    const char* caption;
    int kind;
    int min, max;
    double scale, offset;
    const char* unit;
    std::vector<int> values;
};

// Built once on first call and kept for the run. Each sheet reads the same rows in the same order.
const std::vector<KindRow>& KindRows() {
    static const std::vector<KindRow> rows = {
        {"0  delay, ms", 0, 0, 1920, 0, 0, "", {481, 1920}},
        {"1  delay, cm", 1, 0, 1920, 0, 0, "CM", {481, 1920}},
        {"2  delay, inch", 2, 0, 1920, 0, 0, "INCH", {481, 1920}},
        {"4  band frequency", 4, 20, 20000, 0, 0, "", {1000}},
        {"8  crossover, Hz", 8, 20, 20000, 0, 0, "", {80, 20000}},
        {"5  short time", 5, 0, 206, 0, 0, "", {3, 26}},
        {"6  whole ms", 6, 0, 1000, 0, 0, "ms", {250}},
        {"10 band gain, dB", 10, 80, 320, 0.1, 20.0, "", {235, 80}},
        {"11 band Q", 11, 0, 295, 0, 0, "", {95, 0}},
        {"12 temperature", 12, 0, 200, 0, 0, "", {75}},
        {"14 seconds", 14, 0, 100, 0, 0, "s", {29}},
        {"20 scaled, unit", 20, 0, 100, 1.0, 0, "s", {5}},
        {"23 level, dB / off", 23, 0, 600, 0.1, 60.0, "", {400, 0}},
        {"23 level, dBu", 23, 0, 600, 0.1, 60.0, "dBu", {600}},
        {"24 level, dBu tenths", 24, 0, 300, 0.1, 20.0, "", {120}},
        {"25 gain, dB / off", 25, 0, 60, 1.0, 60.0, "", {54, 0}},
        {"26 level, dB", 26, 0, 30, 1.0, 10.0, "dB", {20}},
        {"30 level, off at max", 30, 0, 240, 0.1, 12.0, "", {100, 240}},
        {"31 balance", 31, 0, 200, 0, 0, "", {90, 100, 110}},
        {"32 voltage", 32, 0, 240, 0.1, 12.0, "", {120, 240}},
        {"33 mix level", 33, 0, 100, 0, 0, "", {42}},
        {"34 phase", 34, 20, 200, 0, 0, "", {65, 200}},
        {"38 percent", 38, 0, 100, 1.0, 100.0, "dB", {30}},
        {"40 ratio", 40, 1, 191, 0, 0, "", {1, 16, 191}},
        {"16 long delay, ms", 16, 0, 400000, 0, 0, "", {9616, 20000}},
        {"17 long delay, cm", 17, 0, 400000, 0, 0, "", {9616}},
    };
    return rows;
}

// Two pictures per value, idle then highlighted, so "31 balance" with three values gives six
// pictures in its row. The panel is reused. Each edit lives only for one inner pass and is
// destroyed at the end of it, so every grab shows only the edit just set up.
QImage EditsSheet() {
    std::vector<SheetRow> rows;
    auto panel = Ground(QSize(120, 32));
    for (const KindRow& r : KindRows()) {
        SheetRow row{QString::fromUtf8(r.caption), {}};
        for (int v : r.values) {
            for (bool lit : {false, true}) {
                CNumEdit edit(panel.get());
                edit.setGeometry(10, 5, 100, 22);
                edit.setFont(UiFont(FontArial14Alt));
                edit.SetScale(r.scale);
                edit.SetOffset(r.offset);
                edit.SetRange(r.min, r.max);
                edit.SetKind(r.kind, QString::fromUtf8(r.unit));
                edit.SetValue(v);
                edit.SetHighlight(lit);
                row.pictures.push_back(panel->grab().toImage());
            }
        }
        rows.push_back(std::move(row));
    }
    return Sheet(rows);
}

}  // namespace

// One sheet per language, named by index: 0 English, 1 simplified, 2 traditional. The shared
// language is set back to 0 afterwards.
GALLERY_PAGE("control-gallery", NumericEditKinds) {
    const char* names[] = {"numeric_edit_kinds_en", "numeric_edit_kinds_zh_cn", "numeric_edit_kinds_zh_tw"};
    for (int language = 0; language < 3; ++language) {
        PrepareControlPage(language);
        page.Save(QString::fromLatin1(names[language]), EditsSheet());
    }
    LanguageFlag = 0;
}

GALLERY_PAGE("control-gallery", NumericEditStates) {
    PrepareControlPage(0);
    auto panel = Ground(QSize(150, 32));
    std::vector<SheetRow> rows;
    // Every state starts from the same band-gain edit (kind 10, range 80..320, scale 0.1, offset
    // 20, value 235). Only setUp differs between pictures. Each edit is on the stack, so it is
    // gone before the next shot.
    auto shot = [&](const QString& caption, auto&& setUp) {
        CNumEdit edit(panel.get());
        edit.setGeometry(10, 5, 130, 22);
        edit.setFont(UiFont(FontArial14Alt));
        edit.SetScale(0.1);
        edit.SetOffset(20.0);
        edit.SetRange(80, 320);
        edit.SetKind(10);
        edit.SetValue(235);
        setUp(edit);
        rows.push_back({caption, {panel->grab().toImage()}});
    };
    shot("idle", [](CNumEdit&) {});
    shot("highlighted (focus)", [](CNumEdit& e) { e.SetHighlight(true); });
    shot("typed text, selected", [](CNumEdit& e) {
        e.setText("12.5");
        e.selectAll();
    });
    shot("disabled", [](CNumEdit& e) { e.EnableControl(false); });
    // Gives the edit control id 3581, then asks for a repaint so the picture shows the look tied
    // to that id.
    shot("black text (3581..3584)", [](CNumEdit& e) {
        SetDlgCtrlID(&e, 3581);
        e.update();
    });
    page.Save("numeric_edit_states", Sheet(rows));
}

GALLERY_PAGE("control-gallery", NumericSpins) {
    PrepareControlPage(0);
    auto panel = Ground(QSize(130, 32));
    std::vector<SheetRow> rows;
    // Edit and spin are made on the heap and deleted after the grab, so the next shot's panel is
    // empty. The spin is deleted first, while its buddy edit still exists.
    auto shot = [&](const QString& caption, auto&& setUp) {
        auto* edit = new CNumEdit(panel.get());
        edit->setGeometry(10, 5, 110, 22);
        edit->setFont(UiFont(FontArial14Alt));
        auto* spin = new CNumSpin(panel.get());
        spin->resize(16, 22);
        spin->SetBuddy(edit);
        edit->SetKind(8);
        spin->SetRange(20, 20000);
        spin->SetPos(1000);
        setUp(*spin);
        rows.push_back({caption, {panel->grab().toImage()}});
        delete spin;
        delete edit;
    };
    shot("frequency spin, idle", [](CNumSpin&) {});
    // The spin is 22 pixels high. A press at y = 2 lands in the upper half and holds the up arrow;
    // y = 19 in the lower half holds the down arrow.
    shot("up arrow held", [](CNumSpin& s) {
        SendMouse(&s, QEvent::MouseButtonPress, QPoint(8, 2), Qt::LeftButton, Qt::LeftButton);
    });
    shot("down arrow held", [](CNumSpin& s) {
        SendMouse(&s, QEvent::MouseButtonPress, QPoint(8, 19), Qt::LeftButton, Qt::LeftButton);
    });
    shot("disabled", [](CNumSpin& s) {
        s.setEnabled(false);
        s.GetBuddy()->EnableControl(false);
    });
    page.Save("numeric_spins", Sheet(rows));
}

// Only languages 0 and 1 are drawn. Each row uses one bitmap set of four consecutive ids starting
// at first, passed as first..first + 3.
GALLERY_PAGE("control-gallery", DelayStepButtons) {
    for (int language : {0, 1}) {
        PrepareControlPage(language);
        auto panel = Ground(QSize(84, 30));
        std::vector<SheetRow> rows;
        for (int first : {SkinId::StepButtonFirst, SkinId::SmallStepButtonFirst}) {
            SheetRow row{first == SkinId::StepButtonFirst ? QStringLiteral("output editor (804..807)")
                                                          : QStringLiteral("level and delay (800..803)"),
                         {}};
            for (int zone = 0; zone < 4; ++zone) {
                CNumEdit edit(panel.get());
                edit.setGeometry(10, 5, 64, 20);
                edit.setFont(UiFont(FontArial14Alt));
                edit.SetRange(0, 1920);
                edit.SetKind(1, "CM");
                edit.SetValue(481);
                edit.CreateSpinButton(4016);
                edit.SpinButton()->SetBitmaps(first, first + 1, first + 2, first + 3);
                edit.SetReadOnlyMode(true);
                // Zone 0 leaves the button inactive. The other zones activate it first.
                if (zone > 0) edit.SpinButton()->SetActive(true);
                // Zone 1 hovers 3 pixels from the left edge and zone 3 3 pixels from the right.
                // Zones 0 and 2 take the middle, but zone 2 gets no mouse move, and zone 0 is
                // inactive. The check then holds the button to the zone named.
                const int x = zone == 1 ? 3 : zone == 3 ? edit.SpinButton()->width() - 3 : edit.SpinButton()->width() / 2;
                if (zone != 2)
                    SendMouse(edit.SpinButton(), QEvent::MouseMove, QPoint(x, 8), Qt::NoButton, Qt::NoButton);
                page.Check(edit.SpinButton()->Zone() == zone, "zone shown");
                row.pictures.push_back(panel->grab().toImage());
            }
            rows.push_back(std::move(row));
        }
        page.Save(language ? QStringLiteral("delay_step_buttons_zh_cn") : QStringLiteral("delay_step_buttons_en"),
                  Sheet(rows));
    }
    LanguageFlag = 0;
}
