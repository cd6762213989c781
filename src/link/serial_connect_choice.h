#pragma once
// What the link-choice dialog ("Link") shows and decides, without its window: three choices (USB,
// WIFI, COM), the port list of the serial choice and which port starts selected. The window layer
// draws it from here.
#include <string>
#include <vector>

#include "link/serial_scan.h"

class SerialConnectChoice {
public:
    static constexpr int DialogTemplate = 144;
    static constexpr int PortListControl = 1896;

    // Starts with the choice of linkType (1 USB, 2 WIFI, 3 COM; anything else selects nothing),
    // the port names of a scan (check clear) and the remembered port.
    void Init(int linkType, const std::vector<SerialPortEntry>& ports, const std::string& rememberedPort);

    // The radio buttons: only the COM choice enables the port list.
    void Choose(int linkType);
    // A port picked from the list: remembered in RememberedComPort.
    void PickPort(int index);
    // OK: the chosen link type goes to LinkType; answers it.
    int Accept();

    int Chosen() const { return chosen_; }
    bool PortListEnabled() const { return chosen_ == 3; }
    const std::vector<std::string>& PortNames() const { return names_; }
    int SelectedPort() const { return selected_; }

    // Caption and the three choices' texts in the shown language (0 English).
    static std::string Caption(int language);
    static std::vector<std::string> ChoiceTexts(int language);

private:
    int chosen_ = 0;
    std::vector<std::string> names_;
    int selected_ = -1;
};
