#include "shell/placeholder_panels.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/view_selection.h"
#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"
#include "shell/view_messages.h"

namespace {
const QColor PanelTop(40, 44, 54), PanelBottom(26, 28, 34), Line(78, 86, 102), Ink(222, 226, 234), Dim(140, 148, 162);

QString PositionText(int position) {
    // An out-of-range position gives an empty name instead of indexing past the text tables.
    if (position < 0 || position > SpeakerPositionMax) return {};
    const auto p = static_cast<std::size_t>(position);
    // A flag of 0 picks the English table; 1 and 2 both use the Cn table.
    return QString::fromUtf8(LanguageFlag == 0 ? SpeakerPositionTextEn[p] : SpeakerPositionTextCn[p]);
}

QString GainText(int gain) { return QString::number((gain - 600) / 10.0, 'f', 1) + QStringLiteral(" dB"); }

void DrawPanel(QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, PanelTop);
    g.setColorAt(1, PanelBottom);
    p.fillRect(r, g);
    p.setPen(Line);
    // Inset by one pixel, so the right and bottom border lines fall inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
}  // namespace

// ---- tiles

PlaceholderTiles::PlaceholderTiles(CKTV_Data& model) : model_(model) {}

void PlaceholderTiles::ShowPositionName(int tile) {
    At(tile).positionName = PositionText(SpeakerAssignment(tile));
    update();
}

void PlaceholderTiles::SetMixRowMark(int tile, int row, bool on) {
    // Rows 1..16 map to bits 0..15 (row 3 is bit 0x4); any other row changes nothing.
    if (row < 1 || row > 16) return;
    const unsigned bit = 1u << (row - 1);
    At(tile).mixRows = on ? (At(tile).mixRows | bit) : (At(tile).mixRows & ~bit);
}

int PlaceholderTiles::LinkGroupBitmap(int, int group) const {
    // The ids run on from a base for each language: with English, group 2 gives 1192, and with
    // Chinese it gives 1180.
    return (LanguageFlag == 0 ? 1190 : 1178) + group;
}

void PlaceholderTiles::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int j = 0; j < 12; ++j) {
        const Tile& t = At(j);
        // Tiles start 106 pixels apart and are 99 wide, leaving a 7-pixel gap; tile 11 starts at x
        // 1166.
        const QRect r(106 * j, 0, 99, 47);
        const QImage bg = LoadBitmapResource(t.background);
        if (!bg.isNull()) p.drawImage(r.topLeft(), bg);
        else DrawPanel(p, r);
        if (t.selected) {
            p.setPen(QPen(QColor(0, 170, 246), 2));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
        p.setPen(t.selectEnabled ? Ink : Dim);
        p.setFont(MakeFont(QStringLiteral("Arial"), 15, 700));
        p.drawText(QRect(r.x() + 6, r.y() + 3, 40, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CH%1").arg(j + 1));
        p.setFont(MakeFont(QStringLiteral("Arial"), 12));
        p.setPen(Dim);
        p.drawText(QRect(r.x() + 46, r.y() + 3, 50, 18), Qt::AlignRight | Qt::AlignVCenter, GainText(t.gain));
        p.setPen(t.positionEnabled ? Ink : Dim);
        p.drawText(QRect(r.x() + 4, r.y() + 24, 91, 18), Qt::AlignCenter, t.positionName);
    }
}

// ---- level panel

void PlaceholderGainPanel::UserSetLevel(int level) {
    // The level is clamped before it is posted, so the parent only sees 0..66. A click at either
    // end still posts the unchanged level.
    level_ = std::clamp(level, 0, 66);
    update();
    PostToParent(this, WM_GAIN_CHANGED, 0, level_);
}

void PlaceholderGainPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage bg = LoadBitmapResource(background_);
    if (!bg.isNull()) p.drawImage(0, 0, bg);
    else DrawPanel(p, rect());
    p.setPen(mute_ ? QColor(255, 120, 90) : Ink);
    p.setFont(MakeFont(QStringLiteral("Arial"), 16, 700));
    // Level 0 reads OFF; any other level shows level minus 60, so 66 is 6 dB and 1 is -59 dB.
    const QString level = level_ == 0 ? QStringLiteral("OFF") : QString::number(level_ - 60) + QStringLiteral(" dB");
    p.drawText(rect().adjusted(120, 0, -60, 0), Qt::AlignCenter, level);
}

void PlaceholderGainPanel::mousePressEvent(QMouseEvent* e) {
    // A click right of the middle raises the level by one step; a click at or left of the middle
    // lowers it.
    UserSetLevel(level_ + (e->position().x() > width() / 2 ? 1 : -1));
}
