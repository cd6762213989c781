#pragma once
// A stand-in for the main view under the settings dialogs and the level panel: it records what
// they ask of the view.
#include <string>
#include <vector>

#include "shell/dialog_view_ops.h"

class RecordingViewOps : public DialogViewOps {
public:
    void SendSystemItem(int item, int argument) override { calls.push_back("send " + std::to_string(item) + " " + std::to_string(argument)); }
    void StartEchoHold() override { calls.push_back("echo hold"); }
    void RequestSystemRow5(int on) override { calls.push_back("request 5 " + std::to_string(on)); }
    void RequestSystemRow2(int on) override { calls.push_back("request 2 " + std::to_string(on)); }
    void QueueSystemItem98() override { calls.push_back("slot echo"); }
    int ReadLineSetting() override { return lineSetting; }
    void WriteLineSetting(int value) override
    {
        lineSetting = value;
        calls.push_back("line " + std::to_string(value));
    }
    void FocusOutputEdit(int id) override { calls.push_back("focus " + std::to_string(id)); }

    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
    int lineSetting = 1;
};
