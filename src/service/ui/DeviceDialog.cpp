/*
 * Gives the device dialogs their shared exchange routine: show a splash, open the link and run the
 * caller's function on the ergometer, with the buttons disabled meanwhile. ReadWithSplash and
 * SaveWithSplash differ in the splash text and in what they report when no ergometer is opened.
 * busy_ is a count and not a flag because scopes nest when a save calls SaveAndReboot.
 */
#include "service/ui/DeviceDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <vector>

#include "service/ui/ServiceUiServices.h"
#include "service/ui/TesvalConnectionForm.h"

namespace {

// Counts the dialog busy and keeps its buttons disabled for the scope.
class BusyScope {
public:
    BusyScope(int& busy, std::initializer_list<QPushButton*> buttons) : busy_(busy) {
        ++busy_;
        // Only buttons enabled at this moment are recorded, so one disabled earlier stays disabled
        // afterwards. An inner scope finds them disabled, records none and leaves it to the outer
        // scope to enable them. Buttons the dialog did not ask for are null and skipped.
        for (QPushButton* button : buttons)
            if (button && button->isEnabled()) {
                button->setEnabled(false);
                disabled_.push_back(button);
            }
    }
    ~BusyScope() {
        --busy_;
        for (QPushButton* button : disabled_) button->setEnabled(true);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& busy_;
    std::vector<QPushButton*> disabled_;
};

}  // namespace

DeviceDialog::DeviceDialog(const QString& objectName, const QString& caption, QWidget* parent,
                           const QString& messageCaption)
    : ExchangeDialog(parent), messageCaption_(messageCaption.isEmpty() ? caption : messageCaption) {
    setObjectName(objectName);
    setWindowTitle(caption);
}

DeviceDialog::~DeviceDialog() = default;

bool DeviceDialog::ReadWithSplash(int steps, const Exchange& read, bool reportMissing) {
    // Declared before the splash and so destroyed after it: the buttons come back once the splash
    // is gone, even when `read` throws.
    BusyScope busy(busy_, {saveButton_, defaultButton_, closeButton_});
    TesvalConnectionForm splash(kReadingText, steps, 0);
    splash.ShowNow();
    TesvalInterface* ergometer = link_.Open();
    if (!ergometer) {
        // Hidden first so that the splash does not stand beside the message.
        splash.hide();
        SayNoErgometer(reportMissing);
        return false;
    }
    read(*ergometer, splash);
    return true;
}

void DeviceDialog::SayNoErgometer(bool reportMissing) {
    const PortOpening& opening = link_.LastOpening();
    if (!reportMissing && !opening.IsRefused()) return;
    ServiceUiServices::Current().Message(this, QMessageBox::Warning, messageCaption_,
                                         QString::fromStdString(opening.RefusalOr(kNoErgometerText)),
                                         QMessageBox::Ok);
}

bool DeviceDialog::Confirm(const QString& text, const QString& caption) {
    // Every answer but OK counts as a refusal.
    return ServiceUiServices::Current().Message(this, QMessageBox::Question, caption, text,
                                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void DeviceDialog::SaveWithSplash(int steps, const Exchange& save) {
    BusyScope busy(busy_, {saveButton_, defaultButton_, closeButton_});
    TesvalConnectionForm splash(kSendingText, steps, 0);
    splash.ShowNow();
    TesvalInterface* ergometer = link_.Open();
    if (!ergometer) {
        splash.hide();
        SayNoErgometer(false);
        return;
    }
    save(*ergometer, splash);
}

void DeviceDialog::SaveAndReboot(TesvalConnectionForm& splash) {
    BusyScope busy(busy_, {saveButton_, defaultButton_, closeButton_});
    // The splash of the running save is used again: the first function resets it to 10 steps from
    // 0, the second advances it.
    link_.SaveAndReboot(
        [&splash] {
            splash.SetRange(10, 0);
            splash.SetText("Rebooting the ergometer...");
        },
        [&splash] { splash.Step(); });
}

QHBoxLayout* DeviceDialog::ButtonRow(bool withSave, bool withDefault) {
    // The row has no parent, so the caller must add it to a layout, which then owns it. The
    // stretch at index 0 pushes the buttons to the right.
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (withSave) {
        saveButton_ = new QPushButton("&Save", this);
        saveButton_->setObjectName("SaveButton");
        row->addWidget(saveButton_);
    }
    if (withDefault) {
        defaultButton_ = new QPushButton("&Default", this);
        defaultButton_->setObjectName("DefaultButton");
        row->addWidget(defaultButton_);
    }
    closeButton_ = new QPushButton("&Close", this);
    closeButton_->setObjectName("CloseButton");
    row->addWidget(closeButton_);
    connect(closeButton_, &QPushButton::clicked, this, &DeviceDialog::reject);
    return row;
}
