/*
 * Paints an on/off indicator: each setter stores its value and repaints at once. Every paint fills
 * the state's background, then builds the Arial font afresh and draws the state's text centred. A
 * font that fails leaves only the colour box and schedules a single prompt outside the paint, and
 * reported_ stops repeats until SetTextFont clears it. A left release inside the widget sends
 * WM_COMMAND to the parent.
 */
#include "controls/mute_static.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/control_prompt.h"
#include "controls/hand_cursor.h"
#include "controls/log_font.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/messages.h"

namespace {
// Height and weight go through CreatePixelFont's checks, so a weight above 1000 or a height beyond
// ±2000 gives no font.
std::optional<QFont> IndicatorFont(int height, int weight) {
    return CreatePixelFont(CLogFontSpec(height, weight, 0, "Arial"));
}
}  // namespace

CMuteStatic::CMuteStatic(QWidget* parent) : QWidget(parent) { setCursor(LoadHandCursor()); }

void CMuteStatic::SetBkColors(std::uint32_t on, std::uint32_t off) {
    onBack_ = on;
    offBack_ = off;
    RepaintNow();
}

void CMuteStatic::SetTextColors(std::uint32_t on, std::uint32_t off) {
    onTextColour_ = on;
    offTextColour_ = off;
    RepaintNow();
}

void CMuteStatic::SetTexts(const QString& on, const QString& off) {
    onText_ = on;
    offText_ = off;
    RepaintNow();
}

void CMuteStatic::SetState(int state) {
    state_ = state;
    RepaintNow();
}

void CMuteStatic::SetTextFont(int height, int weight) {
    fontHeight_ = height;
    fontWeight_ = weight;
    reported_ = false;  // a new font that fails is reported again
    RepaintNow();
}

void CMuteStatic::SetLanguage(int value) {
    language_ = value;
    SetTexts(QStringLiteral("On"), QStringLiteral("OFF"));
}

bool CMuteStatic::FontUsable() const { return IndicatorFont(fontHeight_, fontWeight_).has_value(); }

// repaint paints synchronously, so a setter returns with the new look already drawn.
void CMuteStatic::RepaintNow() { repaint(); }

void CMuteStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Background first, so a failed font still shows the state's colour.
    p.fillRect(rect(), ToQColor(state_ ? onBack_ : offBack_));
    const std::optional<QFont> font = IndicatorFont(fontHeight_, fontWeight_);
    if (!font) {
        ReportFontOnce();
        return;
    }
    p.setFont(*font);
    p.setPen(ToQColor(state_ ? onTextColour_ : offTextColour_));
    DrawText(p, ShownText(), rect(), TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine | TextFlag::NoClip);
}

void CMuteStatic::ReportFontOnce() {
    // A message box inside a paint would paint again under it and stack boxes: ask once, later.
    if (reported_ || reportPending_) return;
    reportPending_ = true;
    // The timer is tied to this widget, so the prompt is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] {
        reportPending_ = false;
        reported_ = true;
        ++fontReports_;
        // The global flag, not language_, chooses the prompt's language.
        const bool chinese = LanguageFlag.load() != 0;
        AskControlPrompt(QString::fromUtf8(chinese ? "字体不能创建!" : "Font could not be created!"), MB_OK,
                         chinese ? NoticePromptChinese : NoticePromptEnglish);
    });
}

void CMuteStatic::mouseReleaseEvent(QMouseEvent* e) {
    // The notify style: a click reaches the parent.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        SendToParent(this, WM_COMMAND, GetDlgCtrlID(this) & 0xFFFF, reinterpret_cast<std::intptr_t>(this));
    QWidget::mouseReleaseEvent(e);
}
