#pragma once
// The output editor on its own: a model loaded from the start-up image, the device in step, and a
// host that records what the editor asks of the view (rows, selections, posted messages) and
// answers its questions. For unit tests of the editor and for its pictures.
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ktv_data.h"
#include "output/output_dlg.h"
#include "output/output_editor_host.h"

class CComBoxBtn;
class CNumEdit;

class RecordingEditorHost : public OutputEditorHost {
public:
    struct Posted {
        unsigned msg;
        int wParam, lParam;
    };

    void QueueSystemItem98() override { ++slotEchoes; }
    void QueueOutputRow(int channel) override { rows.push_back(channel); }
    void PushSendItem(SendItemPtr item) override { pushed.push_back(std::move(item)); }
    void ResetOutputEqFrequencies() override;
    void CopyChannelEq(int from, int to) override { copies.push_back({from, to}); }
    void PasteChannelEq(int from, int to) override { pastes.push_back({from, to}); }
    void SelectOutputChannel(int channel) override;
    void ApplySpeakerPositionChange(int channel) override { positionChanges.push_back(channel); }
    bool LrLinkActive() override { return lrLinkActive; }
    void SetLrLinkActive(bool on) override { lrLinkActive = on; }
    void PostToView(unsigned msg, int wParam, int lParam) override { posted.push_back({msg, wParam, lParam}); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answerYes;
    }
    void FocusLevelPanelEdit() override { ++levelPanelFocus; }
    void SetTileSelected(int tile, bool selected) override { tileSelected.at(std::size_t(tile)) = selected; }
    bool TileChecked(int tile) override { return tileChecked.at(std::size_t(tile)); }
    void SetTileChecked(int tile, bool checked) override { tileChecked.at(std::size_t(tile)) = checked; }
    void SetTileMixRowMark(int tile, int row, bool on) override { mixMarks.push_back({tile, row, on}); }
    void RefreshTiles() override {}

    COutputDlg* editor = nullptr;  // refreshed on selection and reset, as the view does
    CKTV_Data* model = nullptr;
    bool answerYes = true;
    bool lrLinkActive = false;
    int slotEchoes = 0;
    int levelPanelFocus = 0;
    int resets = 0;
    std::vector<int> rows;
    std::vector<int> selections;
    std::vector<int> positionChanges;
    std::vector<SendItemPtr> pushed;
    std::vector<std::pair<int, int>> copies, pastes;
    std::vector<Posted> posted;
    std::vector<std::string> questions;
    std::array<bool, 12> tileSelected{}, tileChecked{};
    struct Mark {
        int tile, row;
        bool on;
    };
    std::vector<Mark> mixMarks;
};

// A fresh world with an editor in it (not shown).
struct OutputEditorWorld {
    OutputEditorWorld();
    ~OutputEditorWorld();
    std::unique_ptr<CKTV_Data> model;
    RecordingEditorHost host;
    std::unique_ptr<COutputDlg> editor;
};

// Values that make a picture worth looking at: bands with gains, a crossover pair, speaker
// positions on the car, channel 2 selected.
void ShowcaseSettings(CKTV_Data& model);

// Answers the numeric spins' restore question (true: Yes) and counts the questions, until the
// object goes.
// The user's own gestures on the editor's controls: text typed into an edit over whatever it
// held, left with Escape (which commits); an entry picked from a list button's drop list (false
// when the list did not open).
void TypeInto(CNumEdit* edit, const QString& text);
bool PickFromList(CComBoxBtn* list, int index);

class RestoreAnswer {
public:
    explicit RestoreAnswer(bool yes);
    ~RestoreAnswer();
    int Questions() const { return *count_; }

private:
    std::shared_ptr<int> count_;
};
