#pragma once
// What closing a link does once its transport is closed, the same for every kind of link. The
// worker has been stopped before, so nothing here races with it.

class CKTV_Data;

// The device is no longer connected, no block transfer runs, edits stop reaching the device, the
// view's link widgets are cleared and the model's marks reset.
void ResetLinkOnClose(CKTV_Data& model);

// ResetLinkOnClose, then the progress window hides, the link state shows "not connected" and no
// link is open any more (the USB and the network link).
void FinishLinkClose(CKTV_Data& model);

// The connect button and the link-state text for the current language.
void ShowConnectedLook(bool connected);
