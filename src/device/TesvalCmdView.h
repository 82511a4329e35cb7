#pragma once
#include <string>

// What the command-mode reset shows. The reset calls these from its threads:
// an implementation hands each call to its own thread (queued) and never makes
// the caller wait for it.
class TesvalCmdView {
public:
    virtual ~TesvalCmdView() = default;
    virtual void SetProgress(int position) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The "switch the ergometer off and on" animation.
    virtual void SetWaiting(bool on) = 0;
    // The choice of a command type (the radio group and Save).
    virtual void SetChoiceEnabled(bool on) = 0;
    // -1 selects nothing.
    virtual void SetCommandType(int type) = 0;
    // The reset is done: the dialog closes with OK.
    virtual void CloseDialog() = 0;
};
