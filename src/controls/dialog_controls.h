#pragma once
// The controls of a page laid out on its own art, kept by the ids the art gives them, so that the
// page's handlers and its tests reach a control by id. An id outside the page's range finds
// nothing, and so does a lookup of the wrong kind.
#include <cstddef>
#include <vector>

class QWidget;
class CBitButton;
class CBitmapSlider;
class CNumEdit;
class CNumSpin;
class CStateButton;

class DialogControls {
public:
    explicit DialogControls(int maxId) : byId_(static_cast<std::size_t>(maxId) + 1, nullptr) {}

    // Keeps the control under an id within the range; other ids are not kept.
    void Keep(QWidget* control, int id)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < byId_.size()) byId_[static_cast<std::size_t>(id)] = control;
    }
    template <class T>
    T* Find(int id) const
    {
        return id < 0 || static_cast<std::size_t>(id) >= byId_.size()
                   ? nullptr
                   : dynamic_cast<T*>(byId_[static_cast<std::size_t>(id)]);
    }

    CNumEdit* Edit(int id) const;
    CNumSpin* Spin(int id) const;
    CBitmapSlider* Slider(int id) const;
    CStateButton* StateButton(int id) const;
    CBitButton* BitButton(int id) const;

private:
    std::vector<QWidget*> byId_;
};
