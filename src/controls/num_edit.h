#pragma once
// The numeric edit through which the panels show and the user types almost every parameter. It
// holds one integer in device units with a range and a value kind (model/numeric_kinds.h) that
// turns the integer into text and typed text back into the integer.
//
// - Typed text is committed when the edit loses the focus: converted and clamped by the kind,
//   rewritten and reported to the parent by a sent WM_COMMAND (control id, code 0). Text written
//   by the program never counts as typed.
// - A left click reports a WM_COMMAND too, before the edit takes the focus (so when another edit
//   held typed text, the parent hears the clicked edit first, then the other one's commit); a
//   click on an edit without the focus selects the whole text. A double click selects it again.
// - Only ASCII can be typed or pasted: a numeric text has no other characters.
// - It is drawn over the panel's skin: white text on a transparent background, a black block with
//   white text while highlighted (its own focus or its companion slider's).
// - Read-only, it can be covered by an embedded step button (CSpinBtn) that shows the same text.
// The Up and Down keys belong to the paired CNumSpin, which watches them on its buddy.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <cstdint>

#include "model/numeric_kinds.h"

class CBitmapSlider;
class CNumSpin;
class CSpinBtn;

class CNumEdit : public QLineEdit {
public:
    explicit CNumEdit(QWidget* parent = nullptr);
    ~CNumEdit() override;

    void SetKind(int kind, const QString& unitText = QString());
    int GetKind() const { return format_.kind; }
    // Sets the value to the minimum; the text stays until the next UpdateText.
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return format_.minimum; }
    int GetMaximum() const { return format_.maximum; }
    void SetScale(double scale) { format_.scale = scale; }
    void SetOffset(double offset) { format_.offset = offset; }
    // Ignored (value and text unchanged) outside minimum..maximum.
    void SetValue(int v);
    // Re-reads typed text first (no rewrite, no notification).
    int GetValue();
    bool IsModified() const { return edited_; }
    void SetModified(bool edited) { edited_ = edited; }
    void SetTemperature(int code);
    // Adds delta, clamps, rewrites and notifies.
    void StepBy(int delta);
    const NumericFormat& Format() const { return format_; }

    virtual int UpdateText();
    // showCommand 0 hides, anything else shows.
    virtual void ShowControl(int showCommand);
    virtual void EnableControl(bool enable);
    virtual void SetReadOnlyMode(bool on);

    void SetHighlight(bool on);
    bool IsHighlighted() const { return highlighted_; }
    void SetHighlightColor(std::uint32_t colour);
    void SetCompanionSlider(CBitmapSlider* slider);
    // Rewrites the unit words of the delay kinds and swaps the off text for the language.
    void RefreshLanguage();

    void CreateSpinButton(int id);
    void LinkSpinButton(int id, CNumSpin* spin);
    CSpinBtn* SpinButton() const { return spinButton_; }

    // The focus-loss commit: converts typed text by the kind, stores, rewrites and notifies.
    void CommitText();
    // WM_COMMAND (id, code 0) to the parent, sent.
    void SendChangeNotification();
    // The embedded step button was pressed: as a click on the edit.
    void OnSpinButtonPress();

    // How often the edit asked for the skin under it to be repainted, and how often its
    // highlight changed (for tests).
    int ParentRepaints() const { return parentRepaints_; }
    int HighlightChanges() const { return highlightChanges_; }

protected:
    bool event(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;

private:
    class AsciiOnly;
    void WriteText(const QString& text);
    void ApplyLook();
    void InvalidateInParent();

    NumericFormat format_;
    int value_ = 0;
    bool edited_ = false;
    bool highlighted_ = false;
    std::uint32_t highlightColour_ = 0;
    bool writing_ = false;  // the program is setting the text
    QString acceptedText_;   // the text before the change the filter looks at
    QPointer<CBitmapSlider> slider_;
    CSpinBtn* spinButton_ = nullptr;  // child, owned by Qt
    int parentRepaints_ = 0;
    int highlightChanges_ = 0;
};
