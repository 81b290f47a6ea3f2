#pragma once

#include <ostream>
#include <string>

#include "headless/QuietWindows.h"

// Windows for a run without any ("QUILPIK --sync"): what a box would say goes to the stream
// (standard error), a line or more each; a question, which nobody is there to answer, is
// answered with No.
class ConsoleWindows : public QuietWindows {
public:
    explicit ConsoleWindows(std::ostream& out) : out_(out) {}

    void ShowError(const std::string& text) override { Say(text); }
    void ShowInformation(const std::string& text) override { Say(text); }
    void ShowPlain(const std::string& text) override { Say(text); }
    bool Confirm(const std::string& text) override
    {
        Say(text);
        return false;
    }
    bool ConfirmDefaultNo(const std::string& text) override { return Confirm(text); }

private:
    void Say(const std::string& text) { out_ << text << '\n'; }

    std::ostream& out_;
};
