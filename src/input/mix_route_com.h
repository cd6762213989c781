#pragma once
// A mix tile: the small picture of one output channel the mixer holds (twelve of them, never
// shown: nothing creates their windows or gives them a channel and pictures). It draws its
// selected picture while its channel is the selected output channel, and keeps Enter, Escape and
// Tab from doing anything but giving it the focus; Ctrl+C/Ctrl+V post the copy/paste requests to
// itself, where nothing handles them. The selection and language hooks do nothing.
#include <QImage>
#include <QWidget>

#include "platform/gui/messages.h"

class CRouteMixCom : public MessageTarget, public QWidget {
public:
    static constexpr int TemplateId = 966;
    // The copy and paste requests a tile posts to itself (the numbers of the output tiles' own).
    static constexpr unsigned CopyChannelMessage = 1228, PasteChannelMessage = 1229;

    CRouteMixCom();

    void OnDeselected() {}
    void OnSelected() {}
    void ApplyLanguage() {}
    void OnLButtonDown() {}

    void SetChannel(int channel) { channel_ = channel; }
    int Channel() const { return channel_; }
    void SetBitmaps(const QImage& normal, const QImage& selected);
    // The picture the next paint draws.
    const QImage& CurrentPicture() const;

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;
    int CopyRequests() const { return copies_; }
    int PasteRequests() const { return pastes_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    int channel_ = -1;
    QImage normal_, selected_;
    int copies_ = 0, pastes_ = 0;
};
