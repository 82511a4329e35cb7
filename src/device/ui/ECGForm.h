#pragma once
#include <QDialog>
#include <memory>

#include "device/CommandTypeSession.h"

class CommandTypeGroup;
class QPushButton;
class UiServices;

// The command type dialog: who controls the ergometer on the configured port,
// the PC or an external ECG device. ReadCommandType runs before the dialog is
// shown and says whether to show it; an ergometer in its special command mode
// is handed to the command-mode reset instead. Saving waits for the ergometer's
// restart on a thread, with the buttons disabled.
class TECGForm : public QDialog {
public:
    TECGForm(QWidget* owner, UiServices& ui, DeviceToolTiming timing = DeviceToolTiming::Current());
    ~TECGForm() override;  // "servo on" to a connected ergometer, then its port is closed

    bool ReadCommandType();
    void SaveButtonClick();
    void done(int result) override;

    bool IsSaving() const { return session_->IsSaving(); }

    CommandTypeGroup* TypeRadioGroup;
    QPushButton* SaveButton;
    QPushButton* CloseBitBtn;

private:
    void TranslateForm();
    void SaveDone(bool written);

    UiServices& ui_;
    std::unique_ptr<CommandTypeSession> session_;
};
