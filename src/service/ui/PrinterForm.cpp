/*
 * Edits four printer numbers and the report language, held together as a PrinterValues. Show
 * copies such a set into the controls, and SaveButtonClick collects one from them. lastKnown_
 * holds the values last read or the defaults, and goes to SavePrinter along with the edited ones.
 * If the first read fails, the defaults stay visible but Save and Default are disabled.
 */
#include "service/ui/PrinterForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "service/ui/RadioGroup.h"
#include "service/ui/TesvalConnectionForm.h"

PrinterForm::PrinterForm(QWidget* parent) : DeviceDialog("TPrinterForm", "Printer Settings", parent) {
    // The order here is the order of PrinterValues::numbers, because Show and SaveButtonClick
    // match the two by index. The first two entries go under "Page margins", the others under
    // "Other".
    const std::array<std::pair<const char*, const char*>, 4> edits{{{"LeftCSpinEdit", "Left margin:"},
                                                                     {"TopCSpinEdit", "Top margin:"},
                                                                     {"LoggingCSpinEdit", "Logging interval:"},
                                                                     {"RowsCSpinEdit", "Page Length[rows]:"}}};
    auto* margins = new QGroupBox("Page margins", this);
    auto* other = new QGroupBox("Other", this);
    auto* marginRows = new QFormLayout(margins);
    auto* otherRows = new QFormLayout(other);
    for (size_t i = 0; i < edits.size(); ++i) {
        QGroupBox* group = i < 2 ? margins : other;
        numbers_[i] = new QSpinBox(group);
        numbers_[i]->setObjectName(edits[i].first);
        // The full int range means setValue never clamps, so a number outside the expected values
        // is shown as it is and not silently altered by a save.
        numbers_[i]->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        (i < 2 ? marginRows : otherRows)->addRow(edits[i].second, numbers_[i]);
    }
    language_ = new RadioGroup("LanguageRadioGroup", "Report language (QJ2 only)", {"English", "Swedish"}, this);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(margins);
    outer->addWidget(other);
    outer->addWidget(language_);
    outer->addLayout(ButtonRow(true, true));
    connect(saveButton_, &QPushButton::clicked, this, &PrinterForm::SaveButtonClick);
    connect(defaultButton_, &QPushButton::clicked, this, &PrinterForm::DefaultButtonClick);

    // Fills the controls with the default-constructed values first, so they hold something
    // sensible if the read below fails.
    Show(lastKnown_);
    ReadSettings();
}

void PrinterForm::ReadSettings() {
    const bool read = ReadWithSplash(kPrinterSteps, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        // The callback moves the splash on from inside ReadPrinter; kPrinterSteps is the step
        // count given to the splash.
        lastKnown_ = ReadPrinter(ergometer, [&splash] { splash.Step(); });
        Show(lastKnown_);
    });
    if (!read) {
        saveButton_->setEnabled(false);
        defaultButton_->setEnabled(false);
    }
}

void PrinterForm::SaveButtonClick() {
    if (!Confirm(kSaveValuesQuestion, "Service Setup")) return;
    PrinterValues controls;
    for (size_t i = 0; i < numbers_.size(); ++i) controls.numbers[i] = numbers_[i]->value();
    controls.language = language_->ItemIndex();
    // controls is a local captured by reference, so SaveWithSplash has to run this function before
    // it returns.
    SaveWithSplash(kPrinterSteps, [&](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        SavePrinter(ergometer, controls, lastKnown_, [&splash] { splash.Step(); });
    });
}

// Only the dialog and lastKnown_ change here; nothing is sent to the ergometer.
void PrinterForm::DefaultButtonClick() {
    lastKnown_ = PrinterValues();
    Show(lastKnown_);
}

void PrinterForm::Show(const PrinterValues& values) {
    for (size_t i = 0; i < numbers_.size(); ++i) numbers_[i]->setValue(values.numbers[i]);
    // An index other than 0 or 1 leaves both languages unchecked, and ItemIndex then returns -1.
    language_->SetItemIndex(values.language);
}
