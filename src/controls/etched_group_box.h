#pragma once
// A group box that paints itself: a frame of two-tone lines (etched, flat or double) with a gap
// in its top line where the caption sits, in a bold caption font of its own (Arial 10 pt bold).
// It lets the mouse through to what lies under it and draws no background unless asked to fill.
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "controls/log_font.h"
#include "platform/gui/gdi.h"

class CEtchedGroupBox : public QWidget {
public:
    static constexpr int AlignLeft = 0x100, AlignRight = 0x200, AlignCentre = 0x300;
    static constexpr int StyleEtched = 0x0B, StyleFlat = 0x8000, StyleDouble = 0x0C;

    explicit CEtchedGroupBox(QWidget* parent = nullptr);

    // The template's button style (caption alignment 0x300, BS_FLAT) and extended style (edges
    // that shrink the frame; 0xC0 hides the caption). The caption comes from the window text.
    void SetTemplateStyle(unsigned style, unsigned exStyle);
    void SetText(const QString& text, bool redraw = true);
    const QString& Caption() const { return caption_; }

    // A zero colour stands for the matching system colour.
    void SetLineColors(std::uint32_t dark, std::uint32_t light, bool redraw);
    void GetLineColors(std::uint32_t& dark, std::uint32_t& light) const;
    void SetTextColor(std::uint32_t colour, bool redraw);
    // No description (or one no font can be made from) gives MS Sans Serif 8 pt.
    void SetFont(const CLogFontSpec* desc);
    void SetAlignment(int value);
    int Alignment() const { return alignment_; }
    void SetMargins(int margin, int offset);
    void SetLineStyle(int style);
    int LineStyle() const { return lineStyle_; }
    void SetLineWidth(int width) { lineWidth_ = width < 1 ? 1 : width; update(); }
    void SetFill(bool on) { fill_ = on; update(); }
    void Refresh();
    const QFont& CaptionFont() const { return captionFont_; }

    // The frame as polylines, the top line open between x0 and x1 at height y; the first pen
    // (dark) draws the first path, the light pen the rest, except the flat frame (dark only).
    struct Path {
        bool light = false;
        std::vector<QPoint> points;
    };
    static std::vector<Path> FramePaths(int style, const GdiRect& frame, int w, int x0, int x1, int y);
    // The caption's span on the top line for a caption cx pixels wide.
    static void CaptionSpan(int alignment, const GdiRect& frame, int margin, int cx, int& x0, int& x1);
    GdiRect FrameRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::uint32_t dark_;
    std::uint32_t light_;
    std::uint32_t sysShadow_;
    std::uint32_t sysHighlight_;
    bool hideCaption_ = false;
    int lineWidth_ = 1;
    std::uint32_t captionColour_ = 0;
    QFont captionFont_;
    QString caption_;
    int alignment_ = AlignLeft;
    int margin_ = 8;
    int offset_ = 0;
    int lineStyle_ = StyleEtched;
    unsigned exStyle_ = 0;
    std::uint32_t fillColour_ = ColorValue(167, 198, 239);
    bool fill_ = false;
};
