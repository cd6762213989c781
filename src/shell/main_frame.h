#pragma once
// The program's one top-level window: no caption, no border, 1283 x 732 pixels, its edges cut
// away by a mask 2 pixels in on every side, so only the skinned view is seen. It keeps that size
// and goes back to (0, 0) when the screen's geometry changes.
#include <QWidget>

class CMainFrame : public QWidget {
public:
    static constexpr int Width = 1283, Height = 732, Inset = 2;

    CMainFrame();
    // Puts the view into the frame at (0, 0).
    void SetView(QWidget* view);
    // The screen changed (resolution, work area): back to (0, 0) at the fixed size.
    void OnDisplayChange();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void ApplyMask();
    QWidget* view_ = nullptr;
};
