#pragma once
#include <QDialog>
#include <QRect>
#include <memory>
#include <optional>

#include "device/TesvalCmdCtrl.h"

class CommandTypeGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The status dialog of the command-mode reset: it asks the operator to switch
// the ergometer off and on, shows what the reset found and offers the new
// command type. The reset's threads report through queued calls only; during
// the reboot wait the dialog stays responsive but cannot be left. As its texts
// arrive it grows, staying within the screen's available area.
class TResetCmdForm : public QDialog {
public:
    TResetCmdForm(int portNumber, QWidget* owner, DeviceToolTiming timing = DeviceToolTiming::Current());
    ~TResetCmdForm() override;

    void SaveButtonClick();
    void PointTimerTimer();
    void reject() override;
    // The status line; a line wider than the screen is broken there.
    void ShowStatus(const QString& text);
    // Keeps the dialog within `area` in place of its screen's available area.
    void KeepWithin(const QRect& area) { area_ = area; }

    TesvalCmdCtrl& Controller() { return *ctrl_; }
    int PortNumber() const { return portNumber_; }
    bool IsRebooting() const { return rebooting_; }

    QLabel* MainLabel;
    QProgressBar* ProgressBar;
    CommandTypeGroup* TypeRadioGroup;
    QPushButton* AbortBitBtn;
    QPushButton* SaveButton;
    QTimer* PointTimer;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class QueuedView;
    void TranslateForm();
    QRect Area() const;

    const int portNumber_;
    int dots_ = 0;
    bool rebooting_ = false;
    std::optional<QRect> area_;
    std::unique_ptr<QueuedView> view_;
    std::unique_ptr<TesvalCmdCtrl> ctrl_;  // destroyed first: it joins the threads that use the view
};
