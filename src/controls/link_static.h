#pragma once
// A static text that works as a web link: a hand cursor over it, red (and underlined) text while
// the pointer is over it, and a click that hands its own text to the desktop to open, shown
// normally. The pointer is held from the first move over the text until it moves outside, so the
// hover look ends where the text ends. The desktop service can be replaced (tests, the shell).
#include <QCursor>
#include <QLabel>
#include <cstdint>
#include <functional>

#include "platform/gui/gdi.h"

class CLinkStatic : public QLabel {
public:
    using Opener = std::function<bool(const QString& target)>;
    // An empty opener restores the desktop's.
    static void SetOpener(Opener opener);

    explicit CLinkStatic(QWidget* parent = nullptr);
    ~CLinkStatic() override;

    void SetStaticStyle(unsigned style);
    unsigned DrawFlags() const;
    bool IsHover() const { return hover_; }
    std::uint32_t CurrentTextColor() const { return hover_ ? hoverColour_ : normalColour_; }
    // Leaves the hover look and lets the pointer go.
    int CancelHover();
    int Redraws() const { return redraws_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void RedrawNow();
    bool hover_ = false;
    std::uint32_t normalColour_ = 0x000000;
    std::uint32_t hoverColour_ = 0x0000FF;
    std::uint32_t background_ = 0xE5E5E5;
    unsigned style_ = 0;
    int redraws_ = 0;
};
