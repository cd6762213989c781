#pragma once
// The band sliders of an equaliser page as its filters see them: a filter tells the slider linked
// to it of a new frequency or gain. The page owns the links and unhooks them from its filters when
// it goes, so that no filter keeps pointing at a slider that is gone.
#include <array>
#include <memory>

class CBitmapSlider;
class CFilter;
class LinkedSlider;

class EqSliderLinks {
public:
    static constexpr int Size = 31;

    EqSliderLinks();
    ~EqSliderLinks();
    EqSliderLinks(const EqSliderLinks&) = delete;
    EqSliderLinks& operator=(const EqSliderLinks&) = delete;

    void Attach(int band, CBitmapSlider* slider);
    // nullptr for a band outside the page's columns or one without a slider.
    LinkedSlider* At(int band) const;
    // A filter that points at one of these links points at none afterwards.
    void Unhook(CFilter* filter) const;

private:
    class SliderLink;
    std::array<std::unique_ptr<SliderLink>, Size> links_;
};
