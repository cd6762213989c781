#pragma once
// Numbered user messages start at WM_USER. Each owner keeps its own ids in its own header
// (model_messages.h, link_messages.h, the controls' headers); values must not collide.
constexpr unsigned WM_USER = 0x0400;
