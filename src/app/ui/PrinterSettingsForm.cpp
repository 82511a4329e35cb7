#include "app/ui/PrinterSettingsForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/Printers.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"

TPrinterSettingsForm::TPrinterSettingsForm(QWidget* owner) : QDialog(owner) {
    setObjectName("PrinterSettingsForm");
    setWindowTitle("Printer settings");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    instructionLabel_ = new QLabel("Please select the correct printer from the dropdown list below", this);
    instructionLabel_->setObjectName("InstructionLabel");
    printerComboBox_ = new QComboBox(this);
    printerComboBox_->setObjectName("PrinterComboBox");
    printerComboBox_->setMinimumWidth(260);
    const DialogButtons buttons =
        AddOkCancelButtons(this, "OKBitBtn", "AbortBitBtn", "Abort", [this] { OKBitBtnClick(); });
    okBitBtn_ = buttons.ok;
    abortBitBtn_ = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instructionLabel_);
    layout->addWidget(printerComboBox_);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const Printers& printers = Printers::Instance();
    for (const std::string& name : printers.Names()) printerComboBox_->addItem(QString::fromStdString(name));
    const std::string& current = CurrentPrinter().empty() ? printers.DefaultName() : CurrentPrinter();
    printerComboBox_->setCurrentIndex(printerComboBox_->findText(QString::fromStdString(current)));
    TranslateForm();
}

void TPrinterSettingsForm::TranslateForm() {
    const std::string caption = TextCtrl::Instance().GetText("PrinterSettingsForm", "Caption");
    if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
    for (QWidget* control : {static_cast<QWidget*>(instructionLabel_), static_cast<QWidget*>(okBitBtn_),
                             static_cast<QWidget*>(abortBitBtn_)})
        TranslateControl("PrinterSettingsForm", control);
}

void TPrinterSettingsForm::OKBitBtnClick() {
    if (printerComboBox_->currentIndex() != -1) SetCurrentPrinter(printerComboBox_->currentText().toStdString());
    accept();
}

int RunPrinterSettings(WindowContext& context) {
    TPrinterSettingsForm form(context.owner);
    return form.exec();
}
