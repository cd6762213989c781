#pragma once
// Two small dialogs of the linking family that the program keeps but no command opens: which
// channel of a fixed pair supplies the data when the pair is linked (CCH_Link_Dlg), and which of
// four link groups a channel joins (CChangeGroupNum).
#include <QDialog>

#include <array>

class CButtonRadio;
class CTransparentStatic;
class QLabel;
class QPushButton;

class CCH_Link_Dlg : public QDialog {
public:
    static constexpr int TemplateId = 370;
    static constexpr int FirstId = 2259, SecondId = 2258, PromptId = 65535;

    explicit CCH_Link_Dlg(QWidget* parent = nullptr);
    // The pair (0: channels 1 and 2, 1: 3 and 4, 2: 5 and 6), set before the dialog runs.
    void SetPair(int pair) { pair_ = pair; }
    // 0: the first channel of the pair, 1: the second.
    int Choice() const { return choice_; }
    // The initialisation: texts of the pair (English only).
    void OnInitDialog();

    CButtonRadio* Radio(int index) const { return index == 0 ? first_ : second_; }
    QPushButton* OkButton() const { return ok_; }

protected:
    // The initialisation runs as the dialog opens, after the caller set it up.
    void showEvent(QShowEvent* e) override;

private:
    void UpdateData();

    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    CButtonRadio* first_ = nullptr;
    CButtonRadio* second_ = nullptr;
    int choice_ = 0;
    int pair_ = -1;
};

class CChangeGroupNum : public QDialog {
public:
    static constexpr int TemplateId = 964;
    static constexpr int Group1Id = 2819, Group2Id = 2820, Group3Id = 2821, PromptId = 2834;

    explicit CChangeGroupNum(QWidget* parent = nullptr);
    // Whether the buttons "1", "2", "3" and "4" (OK) may be pressed; set before the dialog runs.
    void SetEnabledGroups(bool one, bool two, bool three, bool four) { enabled_ = {one, two, three, four}; }
    // 1..4, or 0 after a cancel.
    int Group() const { return group_; }
    void OnInitDialog();

    QPushButton* GroupButton(int group) const;  // 1..4
    CTransparentStatic* Prompt() const { return prompt_; }

protected:
    void showEvent(QShowEvent* e) override;
    void accept() override;
    void reject() override;

private:
    void Choose(int group);

    QPushButton* ok_ = nullptr;
    QPushButton* three_ = nullptr;
    QPushButton* two_ = nullptr;
    QPushButton* one_ = nullptr;
    CTransparentStatic* prompt_ = nullptr;
    int group_ = 0;
    std::array<bool, 4> enabled_{};
};
