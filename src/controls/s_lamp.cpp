/*
 * Turns a status value into the lit or dark state of twelve segments and paints them as a row of
 * coloured rectangles on a grey ground. SetLevel writes the wanted state into requested_, copies
 * any difference into shown_ and repaints synchronously only when something changed. InitLayout
 * has to run once the widget has its size, or every segment is zero pixels wide. FeedLevelLamps
 * hands consecutive bytes of a poll reply to a span of lamps in order.
 */
#include "controls/s_lamp.h"

#include <QPainter>

CSLamp::CSLamp(QWidget* parent) : QWidget(parent) {
    // Both arrays start all lit, so a first SetLevel that lights a segment finds no difference for
    // it; changed_ starting true still makes that first call draw.
    requested_.fill(1);
    shown_.fill(1);
}

void CSLamp::InitLayout() {
    segmentWidth_ = width() / 13;
    segmentHeight_ = height();
}

void CSLamp::SetLevel(std::uint32_t status) {
    requested_[11] = (status & 0x10) ? 1 : 0;
    requested_[10] = (status & 0x20) ? 1 : 0;
    requested_[9] = (status & 0x40) ? 1 : 0;
    const unsigned level = status & 0x0F;
    // Example: status 0x53 is 0x40 | 0x10 | 3, so segments 0..2 light, 3..8 go dark, and flags 9
    // and 11 light while 10 goes dark.
    if (level <= 9)
        for (unsigned i = 0; i < 9; ++i) requested_[i] = i < level ? 1 : 0;
    for (int i = 0; i < SegmentCount; ++i) {
        if (requested_[std::size_t(i)] != shown_[std::size_t(i)]) {
            shown_[std::size_t(i)] = requested_[std::size_t(i)];
            changed_ = true;
        }
    }
    if (changed_) {
        DrawNow();
        changed_ = false;
    }
}

void CSLamp::Reset() {
    requested_.fill(0);
    shown_.fill(0);
    changed_ = true;
    DrawNow();
}

bool CSLamp::IsLit(int segment) const {
    // Reads requested_ rather than shown_; after SetLevel the two hold the same values.
    return segment >= 0 && segment < SegmentCount && requested_[std::size_t(segment)] != 0;
}

QColor CSLamp::SegmentColour(int segment, bool lit) {
    if (!lit) return QColor(102, 102, 102);
    switch (segment) {
    case 9: return QColor(255, 204, 74);
    case 10: return QColor(255, 127, 39);
    case 11: return QColor(237, 0, 0);
    default: return QColor(0, 200, 51);
    }
}

GdiRect CSLamp::SegmentRect(int i) const {
    // Segments sit one pixel apart: with width 130, InitLayout gives 10, so segment 11 spans
    // 121..131.
    const int left = i * (segmentWidth_ + 1);
    return {left, 1, left + segmentWidth_, segmentHeight_};
}

void CSLamp::DrawNow() {
    ++draws_;
    repaint();
}

void CSLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(127, 127, 127));
    for (int i = 0; i < SegmentCount; ++i) p.fillRect(SegmentRect(i).ToQRect(), SegmentColour(i, IsLit(i)));
}

void FeedLevelLamps(std::span<CSLamp* const> lamps, std::span<const std::uint8_t> pollReply) {
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        // Lamp i reads byte 6 + i; a short reply stops the loop, and later lamps keep their state.
        const std::size_t at = LevelLampFirstPollByte + i;
        if (at >= pollReply.size()) break;
        if (lamps[i]) lamps[i]->SetLevel(pollReply[at]);
    }
}
