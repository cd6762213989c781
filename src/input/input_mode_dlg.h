#pragma once
// The input-source panel of the input equaliser page: a strip of picture buttons, one per input
// source, that marks the current source (CurrentInputSource) and reports a click on a source to
// the page with WM_INPUT_SOURCE_PICKED (lParam the source). Which AUX buttons it shows follows the
// source layout (AuxInputMode). The page creates, places and shows it and hands it the page's
// picture under it. UI thread only.
#include <QImage>
#include <QWidget>

#include <array>

class CBtnPng;
class MessageTarget;

// Posted to the panel's owner when a source button is clicked: wParam 0, lParam the source.
constexpr unsigned WM_INPUT_SOURCE_PICKED = 1425;

class CInMode_Dlg : public QWidget {
public:
    static constexpr int TemplateId = 653;
    static constexpr int PanelImage = 654;

    explicit CInMode_Dlg(QWidget* parent = nullptr);
    ~CInMode_Dlg() override;

    // Loads the strip and the buttons' pictures and sizes the panel to the strip; the owner is
    // cleared (the page sets it).
    bool OnInitDialog();
    void SetOwner(MessageTarget* owner) { owner_ = owner; }

    // Keeps the part of the owner's picture that lies under the panel (owner coordinates).
    void CaptureBackground(const QImage& ownerPicture);
    // Shows the AUX buttons of the current layout and hides the others.
    void ShowLayout();
    // Clears the marks of the layout's buttons, then marks the current source's button.
    void MarkSource();
    void ShowBluetoothButton(bool show);
    void ShowDigitalButton(bool show);
    void RedrawButtons();
    // Unchecks the button that marks the current source, before a click marks another.
    void ClearCurrentSourceMark();

    // A click on the button of `source`, as the button reports it.
    void OnSourceClicked(int button);

    CBtnPng* Button(int id) const;
    const QImage& Background() const { return background_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<CBtnPng*, 11> buttons_{};
    MessageTarget* owner_ = nullptr;
    QImage background_;
    QImage panel_;
};
