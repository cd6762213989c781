#pragma once
// A stand-in for the main view under the input equaliser page: it records what the page asks of
// the view and answers its questions.
#include <string>
#include <vector>

#include "input/input_page_host.h"

class RecordingInputHost : public InputPageHost {
public:
    void SendSystemItem(int item) override { calls.push_back("send " + std::to_string(item)); }
    void SendInputRow(int input) override { calls.push_back("row " + std::to_string(input)); }
    void ResetInputEqFrequencies(int input) override { calls.push_back("reset " + std::to_string(input)); }
    void QueueSystemItem98() override { calls.push_back("slot echo"); }
    bool AskYesNo(const std::string& text, const std::string& caption, int captionKind) override
    {
        questions.push_back(text + " | " + caption + " | " + std::to_string(captionKind));
        return answerYes;
    }
    void DrainPendingMessages() override { calls.push_back("drain"); }

    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
    std::vector<std::string> questions;
    bool answerYes = true;
};
