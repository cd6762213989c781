#pragma once
// An on/off indicator: a filled box with "On" or "OFF" in bold Arial, a hand cursor, and a click
// that reaches the parent as WM_COMMAND (id, 0). A font that cannot be made leaves the text out
// and is reported once, after the paint, never from inside it.
#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/gui/gdi.h"

class CMuteStatic : public QWidget {
public:
    explicit CMuteStatic(QWidget* parent = nullptr);

    void SetBkColors(std::uint32_t on, std::uint32_t off);
    void SetTextColors(std::uint32_t on, std::uint32_t off);
    void SetTexts(const QString& on, const QString& off);
    void SetState(int state);
    int GetState() const { return state_; }
    void SetTextFont(int height, int weight);
    // Any value gives the texts "On" and "OFF".
    void SetLanguage(int value);
    int Language() const { return language_; }
    const QString& ShownText() const { return state_ ? onText_ : offText_; }
    bool FontUsable() const;
    int FontReports() const { return fontReports_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void RepaintNow();
    void ReportFontOnce();

    std::uint32_t onBack_ = ColorValue(100, 105, 109);
    std::uint32_t offBack_ = ColorValue(200, 201, 205);
    std::uint32_t onTextColour_ = ColorValue(255, 255, 255);
    std::uint32_t offTextColour_ = ColorValue(255, 0, 0);
    QString onText_ = QStringLiteral("On");
    QString offText_ = QStringLiteral("OFF");
    int state_ = 1;
    int fontHeight_ = 16;
    int fontWeight_ = 900;
    int language_ = 0;
    bool reportPending_ = false;
    bool reported_ = false;
    int fontReports_ = 0;
};
