#pragma once
// The program's UserPrompts: core code may tell the user something from any
// thread. A call from another thread waits while the GUI thread shows the box,
// so a thread that the GUI thread joins must never call it.
#include "app/UserPrompts.h"

class UiServices;

class QtUserPrompts : public UserPrompts {
public:
    explicit QtUserPrompts(UiServices& ui) : ui_(ui) {}

    void ShowMessage(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    // Until the device tools bring the reset, the user is told it is not there.
    void RunCommandModeReset(int portNumber) override;

private:
    UiServices& ui_;
};
