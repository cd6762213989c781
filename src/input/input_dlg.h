#pragma once
// The equaliser page of the music inputs (form 382): one music-input record at a time, the one of
// the current input source (CurrentInputSource), on a response graph and in fifteen band columns of
// edits, sliders and bypass buttons; the choice of the input source, of the source layout
// (AuxInputMode) and of the second source (InputSourceType), with the input-source panel below.
// Sources 4..6 have no record: the page shows them with its band editing disabled. The page keeps
// no values of its own: every load and every command reads the record and the system rows.
//
// It talks to the view through InputPageHost and to its controls through numbered messages (edit
// and spin commits as WM_COMMAND, slider and graph notices, the panel's source clicks). UI thread
// only.
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/dialog_controls.h"
#include "controls/eq_slider_links.h"
#include "model/filter.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"
#include "shell/input_source_page.h"

struct EqBandColumn;
class CBitButton;
class CBitmapSlider;
class CFStatic;
class CFontStatic;
class CInMode_Dlg;
class CKTV_Data;
class CMusic_InData;
class CNumEdit;
class CNumSpin;
class CStateButton;
class InputPageHost;
class QMenu;
class QAction;

// Notices to the page: a source chosen elsewhere (lParam the source; nothing sends it) and the
// level page's lock and source (wParam lock flag, lParam source), posted by the level-and-delay
// page when its source buttons are pressed.
constexpr unsigned WM_INPUT_SOURCE_NOTICE = 1624;
constexpr unsigned WM_LEVEL_PAGE_NOTICE = WM_INPUT_SOURCE_SYNC;

class CInPutDlg : public InputSourcePage, public QWidget, private DialogControls {
public:
    // Band label colours (0x00BBGGRR): light on the page's dark art, red for the marked band.
    static constexpr std::uint32_t LabelColour = 0xD8D2CE, LabelMarked = 0x0000FF;

    explicit CInPutDlg(InputPageHost& host, QWidget* parent = nullptr);
    // The same, the page keeping the host.
    explicit CInPutDlg(std::unique_ptr<InputPageHost> host, QWidget* parent = nullptr);
    ~CInPutDlg() override;

    // ---- construction and loading
    bool OnInitDialog();
    void AttachModel(CKTV_Data* root);
    void LoadInput();
    void RefreshPage(int flag);
    void ApplyLanguage();

    // ---- bands
    void ApplyBandFrequency(int band);
    void ApplyBandQ(int band);
    void ApplyBandGain(int band);
    void ApplySliderGain(int band);
    void ToggleBandBypass(int band);
    void ToggleAllBypass();
    void ConfirmEqReset();
    void ToggleEqMode();
    void ApplyEqModeLayout(int mode);
    void MarkBandLabel(int band, bool on);
    void HighlightBandEdit(int band, int row, bool on);
    void MarkBandAndRedraw(int band);
    void ShowBandBypass(int bypassed, int band);
    void ShowAllBypassState();
    void OnGraphFilterChanged(int band, int source);
    void OnGraphBandPicked(int band, int source);

    // ---- sources
    bool RefreshSourceButton();
    // Another page changed the input source (the shared globals already hold it and the AUX
    // layout): the same source check.
    void RefreshSourceButton(int source, int subMode) override;
    void PrepareSourceChange();
    void SelectSource(int source);
    void OnInputSourcePicked(int source);
    void SelectSourceLayout(int layout);
    void ShowSecondSourceMenu();
    void SetSecondSource(int choice);
    void CheckUpperOption();
    void CheckLowerOption();
    void ApplyPageLock();
    void OnSourceNotice(int source);
    void OnLevelPageNotice(int lock, int source);
    void SelectLayoutAndSource(int layout, int source);
    void ReskinSourceButtons();

    // ---- keyboard focus ring over the band edits
    void FocusNextEdit(int id);
    void FocusPreviousEdit(int id);
    void OnEditFocusStep(int id, int direction);
    void OnEditFocusNext(int id);
    void EnterBandEdits();

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    // ---- what tests and pictures look at
    using DialogControls::BitButton;
    using DialogControls::Edit;
    using DialogControls::Slider;
    using DialogControls::Spin;
    using DialogControls::StateButton;
    CFontStatic* BandLabel(int band) const;
    CFStatic* Graph() const { return graph_; }
    CInMode_Dlg* SourcePanel() const { return panel_; }
    CMusic_InData* Record() const;
    int MarkedBand() const { return markedBand_; }
    CNumEdit* HighlightedEdit() const { return highlightedEdit_; }
    bool GraphicMode() const;
    bool BandEditingEnabled() const { return editing_; }
    // The choices the second-source menu offers (enabled entries) when it is shown next.
    std::array<bool, 7> SecondSourceMenuState() const;
    // Answers the second-source menu in place of the user (tests); by default the menu is shown.
    std::function<QAction*(QMenu&, QPoint)> trackMenu;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinkedSlider* BandLink(int band) const;
    EqBandColumn Column(int band) const;
    void CreateControls();
    void SetUpControls();
    void ArrangeSourceButtons();
    void ShowSourcePicture();
    void ShowSecondSourceButton();
    void SkinSourceButtons(bool locked);
    void EnableBandEditing(bool enable);
    void LoadBands();
    void ShowDraggedFilter(int band);
    void FinishBand(int band, int row);
    void FocusHighlighted();
    void FocusEdit(int id, int band);
    void SetSource(int source);
    bool KeyFromEdit(QWidget* edit, int key);
    static constexpr int MaxId = 4000;

    std::unique_ptr<InputPageHost> ownHost_;
    InputPageHost& host_;
    CKTV_Data* root_ = nullptr;
    CFStatic* graph_ = nullptr;
    CInMode_Dlg* panel_ = nullptr;
    std::array<CFontStatic*, 31> labels_{};
    EqSliderLinks sliderLinks_;
    std::array<QRect, 6> sourcePlaces_{};
    // Set-up places of the band edits and sliders, by control id.
    std::vector<QRect> setupPlaces_;

    int markedBand_ = -1;
    CNumEdit* highlightedEdit_ = nullptr;
    int allBypassed_ = 0;
    int eqMode_ = 1;
    bool editing_ = true;
    HeldBitmap background_;  // in the language shown
};
