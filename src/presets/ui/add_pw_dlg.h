#pragma once
// The access-code dialog (template 938), opened only by the settings panel: the typed code is
// compared with the program's AccessCode and the caller decides by m_bAccepted. Its skins
// (bitmaps 934..944, size bitmap 939) do not exist, so it keeps its template size.
#include <QDialog>

class CBitButton;
class CPassWordEdit;

class CAdd_PW_Dlg : public QDialog {
public:
    static constexpr int TemplateId = 938;
    static constexpr int CloseId = 2819;
    static constexpr int MinimizeId = 2820;
    static constexpr int EditId = 2818;

    explicit CAdd_PW_Dlg(QWidget* parent = nullptr);
    bool OnInitDialog();
    // Accepted or not, the dialog ends with IDOK; a wrong code says so first.
    void OnOK();
    void OnMinimize() { showMinimized(); }
    void OnClose() { done(2); }
    int DoModal();

    int m_bAccepted = 0;
    CPassWordEdit* Edit() const { return edit_; }
    CBitButton* OkButton() const { return ok_; }
    CBitButton* CloseButton() const { return close_; }

protected:
    void keyPressEvent(QKeyEvent*) override;
    void reject() override {}

private:
    CBitButton* close_ = nullptr;
    CBitButton* minimize_ = nullptr;
    CPassWordEdit* edit_ = nullptr;
    CBitButton* ok_ = nullptr;
};
