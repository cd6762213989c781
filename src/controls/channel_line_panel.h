#pragma once
// The narrow panel beside the output-channel editor's response graph: twelve toggle buttons,
// CH1 to CH12, that choose which other output channels' curves the graph shows besides the edited
// channel. A checked button sets its channel's ChannelCurveShown flag. UI thread only.
#include <QImage>
#include <QWidget>
#include <array>

#include "platform/gui/dialog_template.h"

class CBitButton;
class OutputEditor;

class CChangnal_Line : public QWidget {
    Q_OBJECT
public:
    static constexpr int TemplateId = 967;
    static constexpr int BackgroundBitmapId = 968;
    static constexpr int ChannelCount = 12;

    struct ChannelButton {
        int controlId;
        unsigned normal, hover, checked;
    };
    // Top to bottom, in channel order.
    static const std::array<ChannelButton, ChannelCount> ButtonTable;
    static DialogTemplate Template();

    explicit CChangnal_Line(QWidget* parent = nullptr);
    ~CChangnal_Line() override;

    // Builds the controls from the template, loads the background and gives each button its
    // bitmaps; returns true (default focus).
    bool OnInitDialog();
    void SetOwner(OutputEditor* owner) { owner_ = owner; }
    OutputEditor* Owner() const { return owner_; }

    // The toggle rule of channel c's button (0..11).
    void OnChannelButton(int channel);
    CBitButton* Button(int channel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    OutputEditor* owner_ = nullptr;
    QImage background_;
    std::array<CBitButton*, ChannelCount> buttons_{};
};
