#pragma once
#include "service/ui/ExchangeDialog.h"
#include <functional>

#include "service/ErgometerLink.h"

class QHBoxLayout;
class QPushButton;
class TesvalConnectionForm;

// What the device dialogs share: their own ergometer interface opened on
// demand, the reading and sending splash, the missing-ergometer message (or
// the refusal of a port the system refused), confirmation, the save-and-reboot
// sequence and "servo on" when they go. The window refuses to close while an
// exchange runs.
class DeviceDialog : public ExchangeDialog {
    Q_OBJECT
public:
    using Exchange = std::function<void(TesvalInterface& ergometer, TesvalConnectionForm& splash)>;

    // `messageCaption` heads the dialog's messages; empty: the window's caption.
    DeviceDialog(const QString& objectName, const QString& caption, QWidget* parent,
                 const QString& messageCaption = QString());
    ~DeviceDialog() override;

    bool IsBusy() const { return busy_ > 0; }
    ErgometerLink& Link() { return link_; }

protected:
    bool ExchangeRunning() const override { return IsBusy(); }

    // Reads with the reading splash; without an ergometer shows the missing
    // message (when asked to) once and returns false. A port the system
    // refused is said in its place, asked or not: it is no missing ergometer.
    bool ReadWithSplash(int steps, const Exchange& read, bool reportMissing = true);
    // Asks with OK and Cancel; true for OK.
    bool Confirm(const QString& text, const QString& caption);
    // Writes with the sending splash; without an ergometer writes nothing and
    // says only a refused port.
    void SaveWithSplash(int steps, const Exchange& save);
    // "save", "reboot" and the ten seconds of the rebooting splash on `splash`.
    void SaveAndReboot(TesvalConnectionForm& splash);

    // "&Save", "&Default" and "&Close", in a row, those asked for.
    QHBoxLayout* ButtonRow(bool withSave, bool withDefault);
    const QString& MessageCaption() const { return messageCaption_; }
    QPushButton* saveButton_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;

private:
    // The refusal when the link's port was refused; else the missing message when `reportMissing`.
    void SayNoErgometer(bool reportMissing);

    ErgometerLink link_;
    QString messageCaption_;
    int busy_ = 0;
};

inline constexpr const char* kNoErgometerText = "No Tesval R30E/R60E Ergometer Connection!";  // 9102
inline constexpr const char* kSendingText = "Sending information to the ergometer...";
inline constexpr const char* kSaveValuesQuestion = "Are you sure you want to save new values to the ergometer?";
