/*
 * Builds a phase panel from a fixed dialog template: two horizontal bitmap sliders and a polarity
 * button, with the OK and Cancel buttons hidden. It shows one output record, the angle slider
 * (0..180) taking the record's limiter attack and the frequency slider (0..19980) its limiter
 * release. SetChannel stores the channel and record, and RefreshFromRecord then fills the
 * controls. The looks and texts are set again each time the panel is shown, so they follow
 * LanguageFlag of that moment. Enter and Esc are swallowed.
 */
#include "output/phase_setting_dlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "model/ktv_out_data.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"

namespace {
const DialogTemplate& PhaseTemplate() {
    // The template is built once, on the first call, and reused for every panel.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CPhaseSettingDlg::TemplateId;
        d.dlu = QSize(542, 239);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 7;
        d.controls = {
            {CPhaseSettingDlg::FrequencySliderId, QStringLiteral("CBitmapSlider"), QString(), QRect(368, 89, 120, 20), 0},
            {CPhaseSettingDlg::AngleSliderId, QStringLiteral("CBitmapSlider"), QString(), QRect(182, 88, 120, 20), 0},
            {CPhaseSettingDlg::PolarityId, QStringLiteral("CBitButton"), QString(), QRect(52, 65, 34, 12), 0},
            {IDOK, QStringLiteral("BUTTON"), QStringLiteral("OK"), QRect(420, 210, 50, 14), 0},
            {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(480, 210, 50, 14), 0},
        };
        return d;
    }();
    return t;
}

constexpr int BackgroundChinese = 1173, BackgroundEnglish = 1174;
}  // namespace

CPhaseSettingDlg::CPhaseSettingDlg(QWidget* parent) : QDialog(parent) {
    // Only the two custom control kinds are created by this factory; every other kind gets nullptr
    // from it.
    BuildDialog(this, PhaseTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.kind == u"CBitmapSlider") return new CBitmapSlider(p);
        if (c.kind == u"CBitButton") return new CBitButton(p);
        return nullptr;
    });
    ApplyDialogLook(this, PhaseTemplate().fontPoints);
    frequency_ = static_cast<CBitmapSlider*>(GetDlgItem(this, FrequencySliderId));
    angle_ = static_cast<CBitmapSlider*>(GetDlgItem(this, AngleSliderId));
    polarity_ = static_cast<CBitButton*>(GetDlgItem(this, PolarityId));
    for (int id : {IDOK, IDCANCEL}) GetDlgItem(this, id)->hide();
    // The looks are applied here and again on each show.
    OnInitDialog();
}

void CPhaseSettingDlg::OnInitDialog() {
    angle_->SetBitmapChannel(1205, 1205);
    angle_->SetBitmapThumb(1177, 1177, true, CBitmapSlider::PixelKey, 0, 0);
    angle_->SetRange(0, 180);
    angle_->SetKind(34);
    angle_->SetMargin(27, 61, 25, 0);
    angle_->SetVertical(false);
    angle_->EnableMouseMoveNotify(true);
    frequency_->SetBitmapChannel(1175, 1175);
    frequency_->SetBitmapThumb(1206, 1206);
    frequency_->SetRange(0, 19980);
    frequency_->SetKind(34);
    frequency_->SetMargin(27, 61, 28, 0);
    frequency_->SetVertical(false);
    frequency_->EnableMouseMoveNotify(true);
    setWindowTitle(LanguageFlag != 0 ? QStringLiteral("相位设置") : QStringLiteral("Sets of Phase"));
    ShowPolarity();
}

// Only stores the two values. Nothing is redrawn until RefreshFromRecord or the next paint, and
// the record may be null.
void CPhaseSettingDlg::SetChannel(int channel, CKTV_OutData* record) {
    channel_ = channel;
    record_ = record;
}

void CPhaseSettingDlg::ShowPolarity() {
    // A missing record shows as polarity off. Each language has its own bitmap set, and the on
    // state lists its bitmaps in a different order from the off state.
    const bool on = record_ && record_->GetPolarity() != 0;
    if (LanguageFlag != 0) {
        if (on) polarity_->SetBitmaps(4383, 4384, 4380);
        else polarity_->SetBitmaps(4380, 4381, 4383);
    } else {
        if (on) polarity_->SetBitmaps(4373, 4374, 4370);
        else polarity_->SetBitmaps(4370, 4371, 4373);
    }
}

void CPhaseSettingDlg::RefreshFromRecord() {
    ShowPolarity();
    // The polarity button is updated even when there is no record, and the sliders are not.
    if (!record_) return;
    angle_->SetValue(record_->GetLimiterAttack());
    frequency_->SetValue(record_->GetLimiterRelease());
}

void CPhaseSettingDlg::showEvent(QShowEvent* e) {
    // The texts and looks follow the interface language of the moment it opens.
    OnInitDialog();
    QDialog::showEvent(e);
}

std::intptr_t CPhaseSettingDlg::OnMessage(unsigned msg, std::intptr_t, std::intptr_t) {
    // Returns 1 for the slider moving and released messages and 0 for any other message.
    return msg == WM_SLIDER_MOVING || msg == WM_SLIDER_RELEASED ? 1 : 0;
}

void CPhaseSettingDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // The background follows the language, and a bitmap that fails to load is simply not drawn.
    const QImage& bg = background_.Get(LanguageFlag != 0 ? BackgroundChinese : BackgroundEnglish);
    if (!bg.isNull()) p.drawImage(0, 0, bg);
    p.setPen(ToQColor(TextColour));
    p.setFont(UiFont(FontArial16Bold));
    // For example, channel 2 draws "CH3  " followed by the caption after StripMnemonic.
    const QString text = QStringLiteral("CH%1  ").arg(channel_ + 1) + StripMnemonic(captionText_);
    p.drawText(QPoint(280, 40 + p.fontMetrics().ascent()), text);
}

void CPhaseSettingDlg::keyPressEvent(QKeyEvent* e) {
    // Enter and Esc neither close the panel nor press a button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        // Focus moves to the panel itself, and the key goes no further.
        setFocus();
        return;
    }
    QDialog::keyPressEvent(e);
}
