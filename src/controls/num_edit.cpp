#include "controls/num_edit.h"

#include <QPalette>

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) { ApplyLook(); }

void CNumEdit::SetHighlight(bool highlight) {
    if (highlight == highlight_) return;
    highlight_ = highlight;
    ++changes_;
    ApplyLook();
    update();
}

void CNumEdit::ApplyLook() {
    QPalette p = palette();
    p.setColor(QPalette::Base, highlight_ ? QColor(255, 214, 102) : QColor(255, 255, 255));
    setPalette(p);
}
