#include "controls/num_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QValidator>

#include "controls/bitmap_slider.h"
#include "controls/spin_btn.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"

namespace {

bool IsAscii(QChar c) { return c.unicode() < 0x80; }

bool HasNonAscii(const QString& text) {
    for (QChar c : text)
        if (!IsAscii(c)) return true;
    return false;
}

// The four edits of the advanced input settings sit on a light skin and draw black text.
bool DrawsBlackText(int id) { return id >= 3581 && id <= 3584; }

}  // namespace

// Refuses any change that brings a character outside ASCII into the text, by whatever route it
// comes (typing, an input method, pasting, dropping). Texts the program writes (the Chinese off
// text among them) pass, and deleting from them stays possible.
class CNumEdit::AsciiOnly : public QValidator {
public:
    explicit AsciiOnly(CNumEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        if (edit_->writing_) return Acceptable;
        // The non-ASCII characters left must be ones that were there before, in their order.
        const QString& before = edit_->acceptedText_;
        int j = 0;
        for (QChar c : input) {
            if (IsAscii(c)) continue;
            while (j < before.size() && before[j] != c) ++j;
            if (j == before.size()) return Invalid;
            ++j;
        }
        return Acceptable;
    }

private:
    CNumEdit* edit_;
};

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAutoFillBackground(false);
    // Qt gives the focus before a click is delivered; the edit takes it itself, after it has
    // told its parent about the click.
    setFocusPolicy(Qt::TabFocus);
    setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    setValidator(new AsciiOnly(this));
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { acceptedText_ = t; });
    ApplyLook();
}

CNumEdit::~CNumEdit() = default;

void CNumEdit::SetKind(int kind, const QString& unitText) {
    format_.kind = kind;
    format_.unitText = unitText.toStdString();
    UpdateText();
}

void CNumEdit::SetRange(int minimum, int maximum) {
    format_.minimum = minimum;
    format_.maximum = maximum;
    value_ = minimum;
}

void CNumEdit::SetValue(int v) {
    if (v < format_.minimum || v > format_.maximum) return;
    value_ = v;
    UpdateText();
}

int CNumEdit::GetValue() {
    if (edited_) {
        if (const auto v = RereadText(format_, text().toStdString())) value_ = *v;
        edited_ = false;
    }
    return value_;
}

void CNumEdit::SetTemperature(int code) {
    format_.temperatureCode = code;
    UpdateText();
}

void CNumEdit::StepBy(int delta) {
    long long v = static_cast<long long>(value_) + delta;
    if (v > format_.maximum) v = format_.maximum;
    if (v < format_.minimum) v = format_.minimum;
    value_ = static_cast<int>(v);
    UpdateText();
    SendChangeNotification();
}

int CNumEdit::UpdateText() {
    const ShownValue shown = ShowValue(format_, value_, LanguageFlag.load());
    if (shown.writes) {
        value_ = shown.value;
        WriteText(QString::fromStdString(shown.text));
    }
    if (spinButton_) spinButton_->SetText(text());
    InvalidateInParent();
    return 1;
}

void CNumEdit::WriteText(const QString& t) {
    writing_ = true;
    setText(t);
    writing_ = false;
    acceptedText_ = t;
}

void CNumEdit::ShowControl(int showCommand) { setVisible(showCommand != 0); }

void CNumEdit::EnableControl(bool enable) { setEnabled(enable); }

void CNumEdit::SetReadOnlyMode(bool on) {
    InvalidateInParent();
    if (spinButton_) spinButton_->setVisible(on);
    setReadOnly(on);
}

void CNumEdit::SetHighlight(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    ++highlightChanges_;
    ApplyLook();
    InvalidateInParent();
}

void CNumEdit::SetHighlightColor(std::uint32_t colour) {
    highlightColour_ = colour;
    ApplyLook();
}

void CNumEdit::SetCompanionSlider(CBitmapSlider* slider) { slider_ = slider; }

void CNumEdit::RefreshLanguage() {
    const int kind = format_.kind;
    if (kind == 0 || kind == 1 || kind == 2) {
        UpdateText();
        return;
    }
    const int language = LanguageFlag.load();
    const QString t = text();
    if (IsOffText(t.toStdString())) WriteText(QString::fromStdString(OffText(language)));
    else WriteText(t);
    if (spinButton_) spinButton_->SetText(text());
    InvalidateInParent();
}

void CNumEdit::CreateSpinButton(int id) {
    if (spinButton_) return;
    spinButton_ = new CSpinBtn(this);
    spinButton_->setGeometry(rect());
    SetDlgCtrlID(spinButton_, id);
    spinButton_->setFont(font());
    spinButton_->SetText(text());
    spinButton_->hide();
}

void CNumEdit::LinkSpinButton(int id, CNumSpin* spin) {
    if (spinButton_) spinButton_->LinkSpin(id, spin);
}

void CNumEdit::CommitText() {
    const CommittedValue c = ::CommitText(format_, value_, text().toStdString(), edited_);
    if (!c.store) return;
    value_ = c.value;
    if (!c.rewrite) return;
    UpdateText();
    SendChangeNotification();
}

void CNumEdit::SendChangeNotification() {
    const int id = GetDlgCtrlID(this);
    SendToParent(this, WM_COMMAND, (BN_CLICKED << 16) | (id & 0xFFFF), reinterpret_cast<std::intptr_t>(this));
}

void CNumEdit::OnSpinButtonPress() {
    if (parentWidget()) SendChangeNotification();
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    else if (spinButton_) spinButton_->SetActive(true);
}

void CNumEdit::ApplyLook() {
    QPalette p = palette();
    const QColor text = highlighted_ ? QColor(255, 255, 255)
                                     : (DrawsBlackText(GetDlgCtrlID(this)) ? QColor(0, 0, 0) : QColor(255, 255, 255));
    const QColor base = highlighted_ ? ToQColor(highlightColour_) : QColor(0, 0, 0, 0);
    if (p.color(QPalette::Active, QPalette::Text) == text && p.color(QPalette::Active, QPalette::Base) == base) return;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Text, g == QPalette::Disabled ? QColor(120, 124, 132) : text);
        p.setColor(g, QPalette::Base, base);
    }
    setPalette(p);
}

void CNumEdit::InvalidateInParent() {
    // The edit has no background of its own: repainting it repaints the skin under it.
    ++parentRepaints_;
    update();
}

bool CNumEdit::event(QEvent* e) {
    // The control id arrives after construction and decides the text colour.
    if (e->type() == QEvent::DynamicPropertyChange) ApplyLook();
    return QLineEdit::event(e);
}

void CNumEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A context menu of the edit takes and gives back the focus: not a focus change to the user.
    if (e->reason() == Qt::PopupFocusReason) return;
    highlighted_ = true;
    ApplyLook();
    InvalidateInParent();
    if (slider_) slider_->SetActive(true);
    if (!isReadOnly()) {
        selectAll();
    } else if (spinButton_) {
        spinButton_->SetActive(true);
    }
}

void CNumEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;
    CommitText();
    if (spinButton_) spinButton_->SetActive(false);
    highlighted_ = false;
    ApplyLook();
    InvalidateInParent();
    if (slider_) slider_->SetActive(false);
}

void CNumEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(e);
        return;
    }
    // Every click re-sends the value, before the focus moves (and so before another edit's commit).
    if (parentWidget()) SendChangeNotification();
    if (!hasFocus()) {
        // The click only gives the focus; the caret is not placed and the whole text is selected.
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void CNumEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    // The whole text again rather than the word under the pointer, once the click is handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && !isReadOnly()) selectAll();
        },
        Qt::QueuedConnection);
}

void CNumEdit::mouseMoveEvent(QMouseEvent* e) {
    if (isReadOnly()) {
        e->accept();  // no drag selection in a read-only edit
        return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void CNumEdit::keyPressEvent(QKeyEvent* e) {
    if (HasNonAscii(e->text())) {
        e->accept();
        return;
    }
    if (!e->text().isEmpty()) InvalidateInParent();
    QLineEdit::keyPressEvent(e);
}

void CNumEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (HasNonAscii(e->commitString()) || HasNonAscii(e->preeditString())) {
        e->accept();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}
