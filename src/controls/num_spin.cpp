/*
 * Implements a step control paired with a CNumEdit buddy. It keeps its own position and range but
 * reads the buddy's value whenever the buddy holds typed text. Steps come from a held arrow
 * through hold_, from Up and Down keys caught on the buddy, and from StepBy. Each is clamped,
 * written into the buddy and reported by a sent WM_COMMAND, and the delay kind also posts
 * WM_SPIN_STEPPED. stepKind_ is copied from the buddy only in SetRange, so the buddy must be set
 * first.
 */
#include "controls/num_spin.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "controls/control_prompt.h"
#include "controls/num_edit.h"
#include "model/names.h"
#include "model/numeric_steps.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/value_tables.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/messages.h"

namespace {
constexpr const char* RestoreQuestionCn = "数据异常,是否恢复默认数据?";
constexpr const char* RestoreQuestionEn = "Data exception, do you want to restore the default data?";

// Takes long long so a + delta cannot overflow before the clamp: with lo 0 and hi 10, 12 gives 10
// and -3 gives 0.
int Clamp(long long v, int lo, int hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return static_cast<int>(v);
}

// These kinds get an extra FrequencyStep after the plain step in OnDeltaPos.
bool IsFrequencyKind(int kind) { return kind == 4 || kind == 8 || kind == 9; }
}  // namespace

CNumSpin::CNumSpin(QWidget* parent)
    : QWidget(parent),
      hold_({[this](int delta) { OnDeltaPos(delta); },
             [this] {
                 // Only with a parent to receive it; the hold's other callback applies each step's
                 // delta.
                 if (parentWidget()) SendChangeNotification();
             }}) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    resize(16, 22);
}

CNumSpin::~CNumSpin() {
    // The filter must go before the spin does, or the buddy would call into a destroyed object.
    if (buddy_) buddy_->removeEventFilter(this);
}

void CNumSpin::SetBuddy(CNumEdit* buddy) {
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (!buddy) return;
    buddy->installEventFilter(this);
    // Example: a buddy at x 10, 80 wide, and a spin 16 wide put the spin at x 74 and shrink the
    // buddy to 64.
    if (alignRight_ && parentWidget() && buddy->parentWidget() == parentWidget() && buddy->width() > width()) {
        const QRect r = buddy->geometry();
        setGeometry(r.x() + r.width() - width(), r.y(), width(), r.height());
        buddy->resize(r.width() - width(), r.height());
    }
}

CNumEdit* CNumSpin::GetBuddy() const { return Buddy(); }

void CNumSpin::GetRange(int& minimum, int& maximum) const {
    minimum = min_;
    maximum = max_;
}

void CNumSpin::SetRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
    if (CNumEdit* b = Buddy()) {
        b->SetRange(minimum, maximum);
        stepKind_ = b->GetKind();
    }
}

int CNumSpin::GetPos() {
    // GetValue re-reads typed text, so this also clears the buddy's modified flag.
    if (CNumEdit* b = Buddy()) pos_ = b->GetValue();
    return pos_;
}

int CNumSpin::SetPos(int v) {
    int result = 1;
    // Out of range asks whether to restore defaults. The result is 0 for Yes, 1 otherwise, and the
    // value is clamped either way: with max 100, v 150 stores 100.
    if (v > max_ || v < min_) {
        const bool chinese = LanguageFlag.load() != 0;
        const QString text = chinese ? QString::fromStdString(UiText(RestoreQuestionCn)) : QString::fromUtf8(RestoreQuestionEn);
        const int answer =
            AskControlPrompt(text, MB_YESNO, chinese ? NoticePromptChinese : NoticePromptEnglish);
        result = answer == IDYES ? 0 : 1;
        v = Clamp(v, min_, max_);
    }
    pos_ = v;
    if (CNumEdit* b = Buddy()) b->SetValue(v);
    return result;
}

bool CNumSpin::IsBuddyModified() const { return Buddy() && Buddy()->IsModified(); }

int CNumSpin::GetBuddyKind() const { return Buddy() ? Buddy()->GetKind() : 0; }

void CNumSpin::OnDeltaPos(int delta) {
    CNumEdit* b = Buddy();
    // Typed text takes precedence over the stored position as the start of the step.
    const int a = b && b->IsModified() ? GetPos() : pos_;
    const long long moved = stepKind_ == 40 ? RatioStep(a, delta) : static_cast<long long>(a) + delta;
    const int next = Clamp(moved, min_, max_);
    if (next != pos_) {
        pos_ = next;
        hold_.MarkChanged();
    }
    // The buddy still shows the pre-step value here, and SetPos prompts if the result leaves the
    // range.
    if (IsFrequencyKind(stepKind_) && b) SetPos(FrequencyStep(pos_, b->GetValue(), min_, max_));
    if (hold_.IsHeld()) {
        // The parent hears from the hold's timer and at the release.
        if (b) b->SetValue(pos_);
        if (stepKind_ == 2) PostStepped(delta);
        return;
    }
    if (stepKind_ == 2) {
        // The delay step starts from a, the value before this step, and replaces the plain step.
        WriteDelayStep(a, delta);
        SendChangeNotification();
        PostStepped(delta);
        return;
    }
    if (b) b->SetValue(pos_);
    SendChangeNotification();
}

void CNumSpin::StepBy(int delta) {
    const int a = GetPos();
    const int next = Clamp(static_cast<long long>(a) + delta, min_, max_);
    if (next != a) {
        pos_ = next;
        hold_.MarkChanged();
    }
    if (stepKind_ == 2) {
        WriteDelayStep(a, delta);
        SendChangeNotification();
        PostStepped(delta);
        return;
    }
    if (CNumEdit* b = Buddy()) b->SetValue(pos_);
    SendChangeNotification();
}

void CNumSpin::WriteDelayStep(int from, int delta) {
    // Keys and the step button move a delay shown as a distance to its next whole centimetre or
    // inch; shown as time it moves by the plain step.
    CNumEdit* b = Buddy();
    if (!b) return;
    switch (b->GetKind()) {
    // Kind 0 keeps the plain step already in pos_, and kinds outside 0–2 leave pos_ and the buddy
    // as they are.
    case 0: break;
    case 1: pos_ = Clamp(StepDelayByCentimetre(from, delta), min_, max_); break;
    case 2: pos_ = Clamp(StepDelayByInch(from, delta), min_, max_); break;
    default: return;
    }
    b->SetValue(pos_);
}

int CNumSpin::RereadBuddyDelay() {
    CNumEdit* b = Buddy();
    if (!b) return pos_;
    // Only these kinds commit typed text first, which can rewrite the buddy and notify the parent.
    if (b->GetKind() >= 0 && b->GetKind() <= 2) b->CommitText();
    pos_ = b->GetValue();
    return pos_;
}

void CNumSpin::SendChangeNotification() {
    // High word BN_CLICKED, low word the control id, and the spin itself as lParam.
    SendToParent(this, WM_COMMAND, (BN_CLICKED << 16) | (GetDlgCtrlID(this) & 0xFFFF),
                 reinterpret_cast<std::intptr_t>(this));
}

void CNumSpin::PostStepped(int delta) { PostToParent(this, WM_SPIN_STEPPED, GetDlgCtrlID(this), delta); }

int CNumSpin::ArrowAt(QPoint p) const {
    if (!rect().contains(p)) return 0;
    // Upper half +1, lower half -1: at height 22, y 0–10 is up and y 11–21 is down.
    return p.y() < height() / 2 ? +1 : -1;
}

bool CNumSpin::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a buddy being destroyed still sends events, and a QPointer must not look at it then.
    if (event->type() == QEvent::KeyPress && watched == buddy_ && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            OnDeltaPos(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CNumSpin::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    const int arrow = ArrowAt(e->position().toPoint());
    if (arrow == 0) return;
    hold_.Press(arrow);
    update();
}

// A fast second click counts as another press rather than being lost.
void CNumSpin::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CNumSpin::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (!hold_.IsHeld()) return;
    // Tells the hold whether the pointer is still on the arrow it pressed.
    hold_.SetPointerOnArrow(ArrowAt(e->position().toPoint()) == hold_.Direction());
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    hold_.Release();
    update();
}

void CNumSpin::hideEvent(QHideEvent* e) {
    hold_.Release();
    QWidget::hideEvent(e);
}

void CNumSpin::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange && !isEnabled()) hold_.Release();
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

void CNumSpin::paintEvent(QPaintEvent*) {
    // Two arrow halves in the skin's look: dark raised faces, the held one lit.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height(), w = width();
    // Top and bottom halves, inset half a pixel so the antialiased outline sits on pixel centres.
    const QRectF halves[2] = {QRectF(0.5, 0.5, w - 1.0, h / 2.0 - 1.0), QRectF(0.5, h / 2.0 + 0.5, w - 1.0, h / 2.0 - 1.0)};
    for (int i = 0; i < 2; ++i) {
        const int arrow = i == 0 ? +1 : -1;
        const bool lit = PressedArrow() == arrow;
        const QRectF r = halves[i];
        p.setPen(QColor(78, 86, 102));
        p.setBrush(lit ? QColor(0, 120, 180) : QColor(48, 53, 64));
        p.drawRoundedRect(r, 2, 2);
        const QPointF c = r.center();
        const qreal s = std::min(r.width(), r.height()) * 0.28;
        QPainterPath tri;
        // The sign of arrow flips the triangle: for up, the base sits 0.5 s below the centre and
        // the apex 0.6 s above.
        tri.moveTo(c.x() - s, c.y() + arrow * s * 0.5);
        tri.lineTo(c.x() + s, c.y() + arrow * s * 0.5);
        tri.lineTo(c.x(), c.y() - arrow * s * 0.6);
        tri.closeSubpath();
        p.fillPath(tri, isEnabled() ? QColor(222, 226, 234) : QColor(110, 116, 128));
    }
}
