/*
 * Builds the strip of source buttons. The constructor creates all eleven buttons from the Art
 * table. OnInitDialog gives them their pictures and places. ShowLayout and MarkSource then show,
 * hide and check them from the shared CurrentInputSource and AuxInputMode values. A click goes
 * through OnSourceClicked, which maps the button to its source, moves the check mark and posts
 * WM_INPUT_SOURCE_PICKED to the owner. OnInitDialog clears the owner, so SetOwner has to come
 * after it. Painting lays the captured owner picture under the strip image.
 */
#include "input/input_mode_dlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/btn_png.h"
#include "model/input_choice.h"
#include "model/input_source_panel.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"

namespace {

using namespace input_panel;

// Each button's template place (dialog units of the 601 x 112 template drawn on the 860 x 175
// strip), its pictures and whether it shows at start.
struct ButtonArt {
    int id;
    QPoint place;
    // The pressed picture (en + 2) also serves for all three checked states.
    int en;  // normal, hover, pressed
    int cn;  // 0: no Chinese set
    bool shown;
};
// Buttons of different layouts share places: FourSocketsA, SixSockets and Aux1 all sit at (191,
// 31). Which of them shows is left to ShowLayout.
constexpr std::array<ButtonArt, ButtonCount> Art{{
    {Digital, {424, 31}, 673, 4448, true},       {HighLevel, {62, 25}, 676, 4451, true},
    {Bluetooth, {501, 31}, 688, 4454, true},     {Aux1, {191, 31}, 655, 4430, true},
    {Aux2, {267, 31}, 658, 4433, true},          {Aux3, {343, 31}, 661, 4436, true},
    {FourSocketsA, {191, 31}, 667, 4439, false}, {FourSocketsB, {343, 31}, 700, 4442, false},
    {TwoSocketsA, {402, 92}, 703, 0, false},     {SixSockets, {191, 31}, 670, 4445, false},
    {TwoSocketsB, {402, 92}, 710, 0, false},
}};

constexpr QSize TemplateSize{601, 112};

// Scales by integer division, truncating. On the default 860 x 175 strip, Aux1's (191, 31) becomes
// (191*860/601, 31*175/112) = (273, 48).
QPoint ToPixels(QPoint dlu, QSize strip)
{
    return {dlu.x() * strip.width() / TemplateSize.width(), dlu.y() * strip.height() / TemplateSize.height()};
}

// Each call loads the shared value afresh; the panel caches neither value.
int CurrentSource() { return CurrentInputSource.load(); }
int CurrentLayout() { return AuxInputMode.load(); }

}  // namespace

// The buttons exist before OnInitDialog, so Button works at once. Each lambda captures the
// button's id, not its index, for OnSourceClicked.
CInMode_Dlg::CInMode_Dlg(QWidget* parent) : QWidget(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setFocusPolicy(Qt::StrongFocus);
    for (std::size_t k = 0; k < Art.size(); ++k) {
        auto* b = new CBtnPng(this);
        SetDlgCtrlID(b, Art[k].id);
        const int id = Art[k].id;
        QObject::connect(b, &QAbstractButton::clicked, this, [this, id] { OnSourceClicked(id); });
        buttons_[k] = b;
    }
}

CInMode_Dlg::~CInMode_Dlg() = default;

// Art and buttons_ share one order, so the table index found for the id is the button's index. An
// id not in the table gives null.
CBtnPng* CInMode_Dlg::Button(int id) const
{
    for (std::size_t k = 0; k < Art.size(); ++k)
        if (Art[k].id == id) return buttons_[k];
    return nullptr;
}

// Without the strip image the buttons are still placed, on the 860 x 175 default size, and the
// call returns false.
bool CInMode_Dlg::OnInitDialog()
{
    panel_ = LoadPngResource(PanelImage);
    const QSize strip = panel_.isNull() ? QSize(860, 175) : panel_.size();
    resize(strip);
    owner_ = nullptr;
    for (std::size_t k = 0; k < Art.size(); ++k) {
        const ButtonArt& a = Art[k];
        CBtnPng* b = buttons_[k];
        b->SetPngImages(a.en, a.en + 1, a.en + 2);
        b->SetCheckedPngImages(a.en + 2, a.en + 2, a.en + 2);
        if (a.cn) b->SetChinesePngImages(a.cn, a.cn + 1, a.cn + 2, a.cn + 2, a.cn + 2, a.cn + 2);
        // Only the corner is scaled from the template; each button keeps its picture's own size.
        b->setGeometry(QRect(ToPixels(a.place, strip), b->ImageSize()));
        b->setVisible(a.shown);
    }
    return !panel_.isNull();
}

// With a parent, geometry() is in owner coordinates and picks out the part under the panel. The
// copy is kept, so painting never needs the owner.
void CInMode_Dlg::CaptureBackground(const QImage& ownerPicture)
{
    // A panel without an owner takes the picture from its corner.
    background_ = ownerPicture.copy(parentWidget() ? geometry() : rect());
    update();
}

void CInMode_Dlg::ShowLayout()
{
    const int layout = CurrentLayout();
    for (int id : AuxButtons) {
        if (id == TwoSocketsA || id == TwoSocketsB) continue;  // never shown
        Button(id)->setVisible(AuxButtonShown(layout, id));
    }
}

// Digital, HighLevel and Bluetooth are always cleared; of the AUX buttons, only those
// ClearedByMark names for the layout. If MarkedButton names no button in the table, Button gives
// null and nothing is checked.
void CInMode_Dlg::MarkSource()
{
    const int layout = CurrentLayout();
    for (int id : {int(Digital), int(HighLevel), int(Bluetooth)}) Button(id)->SetCheck(false);
    for (int id : AuxButtons)
        if (ClearedByMark(layout, id)) Button(id)->SetCheck(false);
    if (CBtnPng* marked = Button(MarkedButton(layout, CurrentSource()))) marked->SetCheck(true);
}

void CInMode_Dlg::ShowBluetoothButton(bool show) { Button(Bluetooth)->setVisible(show); }

void CInMode_Dlg::ShowDigitalButton(bool show) { Button(Digital)->setVisible(show); }

// The two TwoSockets buttons are left out, matching ShowLayout, which never shows them.
void CInMode_Dlg::RedrawButtons()
{
    for (int id : {int(HighLevel), int(Aux1), int(Aux2), int(Aux3), int(FourSocketsA), int(FourSocketsB),
                   int(SixSockets), int(Digital), int(Bluetooth)})
        Button(id)->Redraw();
}

void CInMode_Dlg::ClearCurrentSourceMark()
{
    if (CBtnPng* b = Button(ClearedButton(CurrentLayout(), CurrentSource()))) b->SetCheck(false);
}

// A negative source drops the click. The panel moves the mark only when the source changes, but it
// posts the notice for every click, including a click on the current source. The shared source
// itself is left for the owner to change.
void CInMode_Dlg::OnSourceClicked(int button)
{
    const int source = SourceOfButton(button);
    if (source < 0) return;
    if (CurrentSource() != source) {
        ClearCurrentSourceMark();
        Button(button)->SetCheck(true);
    }
    // The page decides what the click does.
    PostMessage(owner_, WM_INPUT_SOURCE_PICKED, 0, source);
}

// Background first, strip over it, so the strip's transparent parts show the owner's picture.
void CInMode_Dlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!background_.isNull()) p.drawImage(0, 0, background_);
    if (!panel_.isNull()) p.drawImage(0, 0, panel_);
}

void CInMode_Dlg::keyPressEvent(QKeyEvent* event)
{
    // Enter, Esc and Tab only bring the focus to the panel: nothing is pressed or closed by them.
    switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Tab:
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}
