#pragma once
// The application: start-up from nothing to the main window with its view initialised, and the
// end. The OS services of the link come from outside, so tests can run the whole start-up against
// the simulated device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/device_link.h"
#include "shell/tuner_view.h"

class CMainFrame;
class CKTV_Data;
class CTunerDoc;

struct AppEnvironment {
    LinkEnvironment link;
    std::vector<std::string> arguments;  // after the program name
    int localeId = 0x409;
    std::string workingFolder = ".";
    // Makes the panels and services given to the view (null members get the view's own), once
    // the skin and the drawing objects are in place: a part made earlier would take its pictures
    // and cursors before they exist and never show them.
    std::function<void(ViewParts&)> makeParts;
};

class CTunerApp {
public:
    CTunerApp();
    ~CTunerApp();
    // Start-up; false when the program ends without a window (a registration switch or a bad
    // command line). A --device address on the command line becomes the device's address.
    bool InitInstance(AppEnvironment env);
    // The end: the view's shut-down, then the frame goes. Once.
    int ExitInstance();

    CMainFrame* Frame() const { return frame_.get(); }
    CTunerView* View() const { return view_; }
    CTunerDoc* Document() const { return doc_.get(); }
    CKTV_Data& Model();

private:
    std::unique_ptr<CTunerDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    CTunerView* view_ = nullptr;
    bool exited_ = false;
};
