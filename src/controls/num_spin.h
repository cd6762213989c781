#pragma once
// The up-down arrows beside a numeric edit (its buddy): each step moves the spin's own position
// by the step kind's rule (plain, the ratio grid for kind 40, the plot frequency table for kinds
// 4, 8 and 9, the next whole centimetre or inch for delays, step kind 2), clamps it to the range,
// writes it into the buddy and tells the parent with the WM_COMMAND the edit sends.
//
// - The Up and Down keys in the buddy step once each and notify at once, also at the range end.
// - A held arrow steps at once, again after 500 ms, then every 100 ms; the step doubles after
//   2 s and again after 5 s of holding (auto-repeat, SpinHold). While held the parent hears at
//   most once per 400 ms, plus once at the release when the value moved since.
// - A delay spin (step kind 2) posts WM_SPIN_STEPPED (id, delta) after every step, keys, the
//   edit's embedded step button and the mouse alike, so linked channels follow each one.
// - The spin never takes the keyboard focus: typed text stays in the buddy, and a step starts
//   from that text when the buddy re-reads it (a rejected text leaves the old position).
// - SetPos is the guarded way to show a model value: out of range, it asks whether to restore
//   the default data, shows the value clamped and answers 0 for Yes.
#include <QPointer>
#include <QWidget>

#include "controls/spin_hold.h"

class CNumEdit;

class CNumSpin : public QWidget {
public:
    explicit CNumSpin(QWidget* parent = nullptr);
    ~CNumSpin() override;

    virtual void SetBuddy(CNumEdit* buddy);
    virtual CNumEdit* GetBuddy() const;
    virtual void GetRange(int& minimum, int& maximum) const;
    // Also sets the buddy's range (its value becomes the minimum) and takes its kind as step kind.
    virtual void SetRange(int minimum, int maximum);
    // The buddy's value (typed text re-read first), kept as the position.
    virtual int GetPos();
    // 1, or 0 when the value was out of range and the user chose to restore the default data.
    virtual int SetPos(int v);
    virtual bool IsBuddyModified() const;

    void SetStepKind(int kind) { stepKind_ = kind; }
    int GetStepKind() const { return stepKind_; }
    int GetBuddyKind() const;
    // One step from the buddy's embedded step button (-1 or +1).
    void StepBy(int delta);
    void SetIndex(int index) { index_ = index; }
    int GetIndex() const { return index_; }
    // Commits typed delay text in the buddy again and takes its value.
    int RereadBuddyDelay();
    // UDS_ALIGNRIGHT: SetBuddy puts the spin at the buddy's right edge inside its width (on by default).
    void SetAlignRight(bool on) { alignRight_ = on; }

    // One arrow step (a key when not held, the mouse while held).
    void OnDeltaPos(int delta);
    int Position() const { return pos_; }
    bool IsHeld() const { return hold_.IsHeld(); }
    bool IsChanged() const { return hold_.IsChanged(); }
    // -1 the lower arrow, +1 the upper one, 0 neither (a point in client coordinates).
    int ArrowAt(QPoint p) const;
    int PressedArrow() const { return hold_.IsHeld() ? hold_.Direction() : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent*) override;

private:
    CNumEdit* Buddy() const { return buddy_.data(); }
    void SendChangeNotification();
    void PostStepped(int delta);
    void WriteDelayStep(int from, int delta);

    QPointer<CNumEdit> buddy_;
    int pos_ = 0;
    int min_ = 0;
    int max_ = 0;
    int stepKind_ = 0;
    int index_ = -1;
    bool alignRight_ = true;
    SpinHold hold_;
};
