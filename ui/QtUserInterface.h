#pragma once

#include <functional>

#include "core/UserInterface.h"

// The program's rules meet the Qt windows here.
class QtUserInterface : public UserInterface {
public:
    // Replaces the earlier handler; an empty one turns the notice off.
    void SetSlotsChangedHandler(std::function<void()> handler) { slotsChanged_ = std::move(handler); }

    void ShowError(const std::string& text) override;
    std::optional<std::string> OfferWinePrefixChoice(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmDefaultNo(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    void ShowPlain(const std::string& text) override;

    void WaitForExit(platform::ChildProcess& process) override;
    bool WaitAwhile(platform::ChildProcess& process, int milliseconds) override;
    bool TakeEndRequest() override;
    // The user asked the run to end while long work went on.
    void RequestEnd() { endRequested_ = true; }

    void SlotsChanged() override;
    bool CallRunningCopy(const std::string& address) override;

private:
    std::function<void()> slotsChanged_;
    bool endRequested_ = false;
};
