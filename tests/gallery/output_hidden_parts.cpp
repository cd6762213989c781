// Pictures of the output editor's parts that the form keeps hidden: the delay-unit panel with its
// unit buttons and its three inert buttons (plain, then lit), and the input-source mark for every
// source, in the three languages. Into main-window/.
#include <QPainter>

#include "controls/bit_button.h"
#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "gallery/page_kit.h"
#include "model/shared_state.h"
#include "output/delay_dlg.h"
#include "output/output_dlg.h"
#include "resources/output_template.h"
#include "support/ui/output_editor_support.h"

GALLERY_PAGE("main-window", OutputEditorHiddenParts)
{
    for (int language = 0; language < 3; ++language) {
        const QString tag = QString::fromLatin1(LanguageTag(language));
        PrepareControlPage(language);
        {
            CDelayDlg panel;
            panel.OnInitDialog();
            // The lock button is hidden and disabled on the form; shown here for its faces.
            CBitButton* lock = panel.Button(CDelayDlg::LockButton);
            lock->setEnabled(true);
            lock->show();
            for (bool lit : {false, true}) {
                panel.SetUnitStates(lit ? 0 : 1, lit ? 1 : 0, 0);
                lock->SetCheck(lit);
                panel.Button(CDelayDlg::LinkButton)->SetCheck(lit);
                page.Save(QStringLiteral("delay-unit-panel-%1-%2").arg(lit ? "lit" : "plain", tag), panel.grab().toImage());
            }
        }
        {
            OutputEditorWorld world;
            LanguageFlag = language;
            CBitButton* mark = world.editor->BitButton(output_layout::InputSourceMark);
            const QSize size = output_layout::RectOf(output_layout::InputSourceMark).size();
            QImage sheet(size.width() + 16, 7 * (size.height() + 6) + 10, QImage::Format_RGB32);
            sheet.fill(QColor(38, 42, 51));
            QPainter p(&sheet);
            for (int source = 0; source < 7; ++source) {
                world.editor->SetInputSourceMark(source);
                p.drawImage(8, 8 + source * (size.height() + 6), mark->grab().toImage());
            }
            p.end();
            page.Save(QStringLiteral("input-source-marks-%1").arg(tag), sheet);
        }
    }
    LanguageFlag = 0;
}
