#pragma once
// The advanced-settings dialog: on one page the line option of the output editor's graph, five
// device settings of the level and option rows, the limiter of a chosen output channel with its
// curve, the address and port of the network link, the restore of the WIFI module's factory
// settings and the second input source. Every device write goes through the view. While open it
// is AdvancedDialogWnd, which the link and the view test before they reach it.
#include <QComboBox>
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

#include "platform/gui/messages.h"

class CBitButton;
class CCOM_EXT_LIMStatic;
class CColorListCtrl;
class CFontStatic;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class DialogViewOps;
class QLabel;
class QLineEdit;
class CAdv_Seting;

// The open advanced-settings dialog, or null.
extern CAdv_Seting* AdvancedDialogWnd;

// A combo box whose click is taken as a click of the source button 2729 of its parent.
class CAdv_ComBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class CAdv_Seting : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 675;
    enum ControlId {
        Description = 2805, LineOption = 2797, SourceCombo = 2796,
        EditA = 2731, SpinA = 2732, EditB = 2791, SpinB = 2793, EditC = 2792, SpinC = 2794,
        EditD = 2734, SpinD = 2735, EditE = 2765, SpinE = 2060,
        WifiDefault = 2790, Curve = 2764,
        ThresholdEdit = 2758, ThresholdSpin = 2761, VoltageEdit = 2778, VoltageSpin = 2780,
        AttackEdit = 2759, AttackSpin = 2762, ReleaseEdit = 2760, ReleaseSpin = 2763,
        ChannelList = 2757, Apply = 2743, PortEdit = 2741, Address = 2739, CloseButton = 2, SourceButton = 2729,
    };
    static constexpr int RowCount = 8;
    static constexpr std::uint32_t Grey = 0x808080, Red = 0x0000FF;

    CAdv_Seting(DialogViewOps& view, CKTV_Data* model, QWidget* parent = nullptr);
    ~CAdv_Seting() override;

    void EnableWifiDefaultButton(bool enable);
    void ShowTcpAddress();
    void RefreshFromSystemRows();
    void LoadFromSystemRows();
    void SelectChannelRow(int row);
    void FillPositionColumn();
    void ShowSourceMenu();
    void SelectSource(int k);
    void ApplySkins();
    void ShowChannelLimiter();

    // The commands of the controls (spin steps and edit commits carry the control's id).
    void OnCommand(int id);
    void OnRowClicked(int row);
    void OnPortEdited();
    void OnPortFocusLost();
    void OnAddressChanged();
    // Moves the focus one place along the ring (37 left, 39 right) from the control id.
    void StepFocus(int id, int direction);

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    int SelectedRow() const { return row_; }
    int PortMember() const { return port_; }
    CNumEdit* Edit(int id) const;
    CNumSpin* Spin(int id) const;
    CColorListCtrl* List() const { return list_; }
    CBitButton* Button(int id) const;
    QLineEdit* AddressEdit() const { return address_; }
    CCOM_EXT_LIMStatic* CurveControl() const { return curve_; }
    static const std::array<int, 10>& FocusRing();
    // The texts the list shows in columns 2 and 3 of a row.
    QString EditText() const { return editText_; }
    QString LinkText() const { return linkText_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void OnInitDialog();
    void SetUpSetting(int editId, int spinId, int kind, const QString& unit, double scale, double offset, int min,
                      int max, int limit, bool editFirst);
    void ClearRowMarks(int row);
    void MarkLinkedRows(int row);
    void ClearLimiterHighlights();
    int SpinValue(int spinId) const;

    DialogViewOps& view_;
    CKTV_Data* model_;
    CKTV_OutData* record_ = nullptr;
    CColorListCtrl* list_ = nullptr;
    CCOM_EXT_LIMStatic* curve_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* description_ = nullptr;  // the description wraps over several lines
    QString linkText_, editText_;
    int port_ = 10;
    int row_ = 0;
    int settingE_ = 0;
    int backgroundChinese_ = 789, backgroundEnglish_ = 788;
};
