#pragma once
#include <QMessageBox>
#include <memory>
#include <vector>

#include "service/TesvalCmdThread.h"

class ResetCmdForm;

// Takes ergometers out of another command type: one TesvalCmdThread per
// candidate port listens for the ergometer powering up; the first to hear it
// becomes the active thread, reads the command type, and Save writes the new
// one there. The threads' reports reach the dialog through queued calls, in
// the order sent; Save's exchange runs on the GUI thread with the window's pause.
class TesvalCmdCtrl : public TesvalCmdReports {
public:
    // Creates the dialog, opens every port and starts its thread.
    explicit TesvalCmdCtrl(std::vector<int> ports, QWidget* parent = nullptr);
    // Stops and joins every thread, closes their ports, then frees the dialog.
    ~TesvalCmdCtrl() override;
    TesvalCmdCtrl(const TesvalCmdCtrl&) = delete;
    TesvalCmdCtrl& operator=(const TesvalCmdCtrl&) = delete;

    // Modal; QMessageBox::Ok after a successful Save, QMessageBox::Abort otherwise.
    int ShowDialog();
    // Writes the new type, "save" and "reboot" to the active port, waits for the
    // restart and closes the dialog with OK.
    void SendCommandType(int type);

    // Called on the threads.
    void SetProgress(int position) override;
    void SetStatusText(const std::string& text) override;
    void SetWaiting(bool on) override;
    void ErgometerFound(TesvalCmdThread& thread) override;
    void CommandTypeRead(int type) override;

    ResetCmdForm& Dialog() { return *dialog_; }
    const std::vector<std::unique_ptr<TesvalCmdThread>>& Threads() const { return threads_; }
    TesvalCmdThread* ActiveThread() const { return active_; }

    // Makes the main window's command-mode reset run this controller.
    static void Install();

private:
    template <typename Call>
    void Post(Call call);
    // A refused port is said at once; the dialog stops waiting when no port opened.
    void NameRefusedPorts();
    void OnErgometerFound(TesvalCmdThread* thread);
    void OnCommandTypeRead(int type);

    std::vector<int> ports_;
    std::unique_ptr<ResetCmdForm> dialog_;
    std::vector<std::unique_ptr<TesvalCmdThread>> threads_;
    TesvalCmdThread* active_ = nullptr;
    bool sending_ = false;
};
