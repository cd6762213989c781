#pragma once
// The panels' label: its window text drawn over the panel's skin in a chosen colour and Arial
// height, optionally on a filled background. A click reaches the parent as clicked().
#include <QLabel>

#include <cstdint>

class CFontStatic : public QLabel {
    Q_OBJECT
public:
    explicit CFontStatic(QWidget* parent = nullptr);
    explicit CFontStatic(const QString& text, QWidget* parent = nullptr);

    void SetTextStyle(const QString& text, int fontHeight, std::uint32_t colour, unsigned styleBits);
    void SetText(const QString& text);
    void SetTextColor(std::uint32_t colour);
    void SetBkColor(std::uint32_t colour);
    void SetFontSize(int height);
    void SetLeftAlign(bool on) { if (on) left_ = 1; }
    void InvalidateInParent() { update(); }

    const QString& StoredText() const { return stored_; }
    std::uint32_t TextColor() const { return colour_; }
    int FontHeight() const { return height_; }
    // DrawText flags of the caption: 0x124 left, 0x126 right, 0x125 centre.
    unsigned TextFlags() const;
    // Flags set from style bits 0x02..0x10, and the bold flag cleared by 0x01 (not drawn).
    const unsigned char* StyleFlags() const { return styleFlags_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    unsigned char styleFlags_[5] = {1, 0, 0, 0, 0};
    bool filled_ = false;
    int centre_ = 1, left_ = 0, right_ = 0;
    QString stored_;
    std::uint32_t colour_ = 0;
    std::uint32_t background_ = 0;
    int height_ = 14;
};
