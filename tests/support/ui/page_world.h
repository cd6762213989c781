#pragma once
// The start of a page or dialog test: every shared area as right after start-up, the skin and the
// drawing objects in place, and, for pages that show a model, one loaded from the live image.
#include <memory>

#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/model_world.h"

inline void StartSkinnedWorld()
{
    ResetModelWorld();
    InstallSkin();
    CreateGuiObjects();
}

inline std::unique_ptr<CKTV_Data> StartPageWorld()
{
    StartSkinnedWorld();
    auto model = std::make_unique<CKTV_Data>();
    model->LoadFromImage(LiveParameterImage, 0);
    return model;
}
