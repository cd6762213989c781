#pragma once
// The numeric edit beside a slider, as far as the slider needs it: it shows a highlight while its
// companion slider has the keyboard focus. The full edit (value kinds, spin, validation) extends it.
#include <QLineEdit>

class CNumEdit : public QLineEdit {
public:
    explicit CNumEdit(QWidget* parent = nullptr);
    // Repaints only when the state changes.
    void SetHighlight(bool highlight);
    bool IsHighlighted() const { return highlight_; }
    int HighlightChanges() const { return changes_; }

private:
    void ApplyLook();
    bool highlight_ = false;
    int changes_ = 0;
};
