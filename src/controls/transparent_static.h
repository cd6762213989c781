#pragma once
// A static text without a background of its own, so the dialog's painted skin shows through. Its
// text is drawn by the flags its static style chooses (static_text_flags.h); any change of the
// text repaints the skin under it.
#include <QLabel>

#include <cstdint>

class CTransparentStatic : public QLabel {
public:
    explicit CTransparentStatic(QWidget* parent = nullptr);
    // Sets the text only when it differs from the last text set through here (a text set another
    // way in between is not looked at).
    virtual void SetText(const QString& text);
    void SetTextColor(std::uint32_t colour);
    std::uint32_t TextColor() const { return colour_; }
    // The template's static style (SS_*).
    void SetStaticStyle(unsigned style);
    unsigned StaticStyle() const { return style_; }
    unsigned DrawFlags() const;
    // How often SetText reached the window text (for tests).
    int TextSets() const { return textSets_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString stored_;
    std::uint32_t colour_ = 0;
    unsigned style_ = 0;
    int textSets_ = 0;
};
