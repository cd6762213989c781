#pragma once
// The skinned button whose pictures are PNGs with transparency (input-source buttons, channel
// buttons, speaker-position markers). Each state's picture is drawn over the live background of
// the parent, scaled into the normal image's size. Own check flag, hover (reported after the
// pointer rests 1 ms) and pressed tracking, an optional Chinese picture set, an owner's index and
// partner buttons whose hover follows this one.
#include <QAbstractButton>
#include <QCursor>
#include <QImage>
#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/gui/timers.h"

// One decoded PNG resource; empty when the id names nothing or the data does not decode.
class PngResourceImage {
public:
    virtual ~PngResourceImage() = default;
    bool Load(int id);  // false leaves the holder empty
    void Free() { image_ = QImage(); }
    bool IsLoaded() const { return !image_.isNull(); }
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

class CBtnPng : public QAbstractButton {
public:
    // Picture slots in the order the cache composes them.
    enum Slot {
        Normal, Hover, Pressed, CheckedNormal, CheckedHover, CheckedPressed, DisabledUnchecked,
        DisabledChecked, CnNormal, CnHover, CnPressed, CnCheckedNormal, CnCheckedHover,
        CnCheckedPressed, SlotCount
    };
    static constexpr unsigned HoverTimerId = 1;

    explicit CBtnPng(QWidget* parent = nullptr);
    ~CBtnPng() override;

    void SetButtonStyle(unsigned style);
    void SetPngImages(int normal, int hover, int pressed);
    void SetCheckedPngImages(int normal, int hover, int pressed);
    void SetChinesePngImages(int normal, int hover, int pressed, int checkedNormal, int checkedHover,
                             int checkedPressed);
    void SetCheck(bool check);
    bool GetCheck() const { return check_; }
    void SetItemIndex(int index) { itemIndex_ = index; }
    int GetItemIndex() const { return itemIndex_; }
    void SetPartnerButtons(CBtnPng* first, CBtnPng* second);
    void EnableMouseMoveNotify(bool on) { mouseNotify_ = on; }
    void Redraw() { update(); }
    virtual void ShowButton(bool show);
    void SetHandCursor(bool on);

    bool IsHover() const { return hover_; }
    void SetHoverFlag(bool hover);  // used by partners
    QSize ImageSize() const { return {imageWidth_, imageHeight_}; }
    // The slot the next paint shows, and the picture it draws for it (null: nothing given).
    Slot CurrentSlot() const;
    const QImage* PictureFor(Slot slot) const;
    int PaintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    QSize sizeHint() const override { return ImageSize(); }

private:
    void OnHoverReport();
    void OnLeave();

    std::array<PngResourceImage, SlotCount> images_;
    bool hover_ = false, pressed_ = false, check_ = false;
    int kind_ = 0;
    bool chineseSet_ = false;
    int imageWidth_ = 0, imageHeight_ = 0;
    bool mouseNotify_ = false;
    std::optional<QPoint> lastNotified_;
    int itemIndex_ = -1;
    QPointer<CBtnPng> partners_[2];
    QCursor hand_;
    int paints_ = 0;
    WindowTimers timers_;
};

// The plain radio button whose background shows the parent through and whose caption has a
// colour of the owner's choice.
#include <QRadioButton>
class CButtonRadio : public QRadioButton {
public:
    explicit CButtonRadio(QWidget* parent = nullptr);
    void SetTextColor(std::uint32_t colour);
    std::uint32_t TextColor() const { return colour_; }

private:
    std::uint32_t colour_ = 0;
};
