#pragma once
// A level lamp: a row of twelve segments, nine level segments that light from the left like a
// bar meter (green) and three flag segments at the right (yellow, orange, red). A status byte
// sets them: low nibble 0..9 the level (10..15 keep the level segments), bit 0x40 segment 9,
// 0x20 segment 10, 0x10 segment 11. It draws at once when a segment changes, and only then.
#include <QColor>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gui/gdi.h"

class CSLamp : public QWidget {
public:
    static constexpr int SegmentCount = 12;

    explicit CSLamp(QWidget* parent = nullptr);

    // Takes the segment size from the client area: width / 13, the full height.
    void InitLayout();
    void SetLevel(std::uint32_t status);
    // Every segment dark, drawn at once; the next SetLevel draws whatever it sets.
    void Reset();

    bool IsLit(int segment) const;
    static QColor SegmentColour(int segment, bool lit);
    // Segment i in client coordinates (its top one pixel down; the last may run past the edge).
    GdiRect SegmentRect(int i) const;
    int SegmentWidth() const { return segmentWidth_; }
    int Draws() const { return draws_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void DrawNow();
    std::array<std::uint8_t, SegmentCount> requested_;
    std::array<std::uint8_t, SegmentCount> shown_;
    bool changed_ = true;
    int segmentWidth_ = 0;
    int segmentHeight_ = 0;
    int draws_ = 0;
};

// The level-and-delay dialog's lamps: eight, ids 4800..4807, one per output channel, fed from the
// idle poll reply's bytes 6..13. Lamps beyond the reply's length keep their state; null lamps are
// skipped.
constexpr int LevelLampFirstId = 4800;
constexpr int LevelLampCount = 8;
constexpr std::size_t LevelLampFirstPollByte = 6;
void FeedLevelLamps(std::span<CSLamp* const> lamps, std::span<const std::uint8_t> pollReply);
