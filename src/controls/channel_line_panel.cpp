/*
 * Builds the channel panel from a generated template, gives each CBitButton its bitmaps from
 * ButtonTable and turns clicks into ChannelCurveShown flags. OnInitDialog must run first: until
 * then buttons_ holds nulls, so Button returns null and OnChannelButton does nothing. A toggle
 * asks the owner editor to RefreshAll only when the channel is not the selected one.
 */
#include "controls/channel_line_panel.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/output_editor.h"
#include "model/view_selection.h"
#include "platform/gui/resources.h"

// The checked images of CH6 and CH7 are 987 and 986, out of the otherwise running order.
const std::array<CChangnal_Line::ChannelButton, CChangnal_Line::ChannelCount> CChangnal_Line::ButtonTable{{
    {2839, 969, 970, 971},
    {2840, 972, 973, 974},
    {2819, 975, 976, 977},
    {2820, 978, 979, 980},
    {2821, 981, 982, 983},
    {2822, 984, 985, 987},
    {2823, 988, 989, 986},
    {2824, 990, 991, 992},
    {2825, 1193, 1194, 1195},
    {2826, 1196, 1197, 1198},
    {2827, 1199, 1200, 1201},
    {2828, 1202, 1203, 1204},
}};

DialogTemplate CChangnal_Line::Template() {
    DialogTemplate t;
    t.id = TemplateId;
    t.dlu = QSize(98, 270);
    t.fontFace = QStringLiteral("System");
    t.fontPoints = 10;
    for (int k = 0; k < ChannelCount; ++k) {
        DialogControl c;
        c.id = ButtonTable[std::size_t(k)].controlId;
        c.kind = QStringLiteral("BUTTON");
        // Buttons are stacked 13 dialog units apart, each 16 by 9. Channel k = 11 (CH12) sits at y
        // = 2 + 13 × 11 = 145.
        c.dlu = QRect(2, 2 + 13 * k, 16, 9);
        t.controls.push_back(c);
    }
    return t;
}

// paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
CChangnal_Line::CChangnal_Line(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

CChangnal_Line::~CChangnal_Line() = default;

bool CChangnal_Line::OnInitDialog() {
    background_ = LoadBitmapResource(BackgroundBitmapId);
    BuildDialog(this, Template(), [](const DialogControl&, QWidget* parent) -> QWidget* {
        return new CBitButton(parent);
    });
    for (int k = 0; k < ChannelCount; ++k) {
        const ChannelButton& entry = ButtonTable[std::size_t(k)];
        // A control that is missing or is not a CBitButton leaves its slot null. That channel is
        // then skipped here and ignored on click.
        auto* button = dynamic_cast<CBitButton*>(GetDlgItem(this, entry.controlId));
        buttons_[std::size_t(k)] = button;
        if (!button) continue;
        // The pressed image also stands for all three checked states.
        button->SetBitmaps(entry.normal, entry.hover, entry.checked, entry.checked, entry.checked, entry.checked);
        connect(button, &QAbstractButton::clicked, this, [this, k] { OnChannelButton(k); });
    }
    return true;
}

CBitButton* CChangnal_Line::Button(int channel) const {
    // An out-of-range channel gives null instead of indexing past the array.
    if (channel < 0 || channel >= ChannelCount) return nullptr;
    return buttons_[std::size_t(channel)];
}

void CChangnal_Line::OnChannelButton(int channel) {
    CBitButton* button = Button(channel);
    if (!button) return;
    // The new state is the inverse of the current check: a checked button becomes 0 (curve
    // hidden). The flag is stored before RefreshAll so the redraw sees it.
    const int shown = button->GetCheck() ? 0 : 1;
    ChannelCurveShown[std::size_t(channel)].store(shown);
    button->SetCheck(shown != 0);
    // The selected channel is never drawn as an extra curve, so its toggle needs no redraw.
    if (channel != SelectedOutputChannel.load() && owner_) owner_->RefreshAll();
}

void CChangnal_Line::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The dark fill covers any area the background bitmap does not reach, or everything when it
    // failed to load.
    p.fillRect(rect(), QColor(41, 44, 51));
    if (!background_.isNull()) p.drawImage(QPoint(0, 0), background_);
}

void CChangnal_Line::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never close or hide the panel, nor reach the editor's dialog.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        // QWidget's default handler ignores the key, so other keys travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}
