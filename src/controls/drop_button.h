#pragma once
// An older drop-down button with its own list: a flat framed button with the caption on the left
// and a small triangle on the right. A click opens or closes the list; a pick changes the caption
// and posts WM_DROPLIST_PICKED (wParam the notification id, lParam the index) to the parent.
// Nothing in the program creates one; the combo button replaced it.
#include <QAbstractButton>
#include <QFont>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gui/messages.h"

class CDropWnd;
class CDropListBox;

class CDropBtn : public QAbstractButton, public MessageTarget {
    Q_OBJECT
public:
    static constexpr std::uint32_t DefaultFace = 0x00CDD9FF;       // RGB(255, 217, 205)
    static constexpr std::uint32_t DefaultHoverFace = 0x00FFE5E9;  // RGB(233, 229, 255)
    static constexpr std::uint32_t DefaultHighlight = 0x0000FF00;  // RGB(0, 255, 0)
    static constexpr std::uint32_t DefaultText = 0x00000000;

    explicit CDropBtn(QWidget* parent = nullptr);
    ~CDropBtn() override;

    // Caption, notification id, colours (missing ones take the defaults above) and font (Arial
    // with a 15-pixel cell when none is given); creates the drop list.
    bool Setup(const QString& caption, unsigned notificationId, std::optional<std::uint32_t> face = {},
               std::optional<std::uint32_t> hoverFace = {}, std::optional<std::uint32_t> highlight = {},
               std::optional<std::uint32_t> textColour = {}, const QFont* font = nullptr);
    int AddString(const QString& text);
    void ResetContent();
    CDropWnd* DropWindow() const { return drop_.get(); }
    CDropListBox* DropList() const;
    bool HoverFlag() const { return hover_; }

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ToggleList();

    std::unique_ptr<CDropWnd> drop_;
    unsigned notificationId_ = 0;
    std::uint32_t face_ = DefaultFace;
    std::uint32_t hoverFace_ = DefaultHoverFace;
    std::uint32_t highlight_ = DefaultHighlight;
    std::uint32_t text_ = DefaultText;
    QFont font_;
    bool hover_ = false;
};
