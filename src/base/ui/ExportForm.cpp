/*
 * Lets the user pick a destination and a stretch of the test, and asks for a file name when the
 * destination is a file. The constructor creates the widgets with English captions, then
 * translates them and selects the first choice in each group. Radio button ids equal positions in
 * the caption lists, and these equal the enum values in the header, so the index getters return
 * values of those enums. OK may open the save dialog before the form is accepted.
 */
#include "base/ui/ExportForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/ui/DialogButtons.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/Translate.h"

namespace {

// The language-key check wants every key written out.
std::string ExportItemText(int index) {
    switch (index) {
        case 0: return translate::GetText("ExportForm", "ExportRadioGroup0");
        case 1: return translate::GetText("ExportForm", "ExportRadioGroup1");
        default: return translate::GetText("ExportForm", "ExportRadioGroup2");
    }
}

std::string TimeItemText(int index) {
    switch (index) {
        case 0: return translate::GetText("ExportForm", "TimeRadioGroup0");
        case 1: return translate::GetText("ExportForm", "TimeRadioGroup1");
        default: return translate::GetText("ExportForm", "TimeRadioGroup2");
    }
}

QButtonGroup* AddItems(QGroupBox* group, QBoxLayout* layout, const QStringList& designTexts) {
    auto* buttons = new QButtonGroup(group);
    for (int i = 0; i < designTexts.size(); ++i) {
        auto* radio = new QRadioButton(designTexts[i], group);
        // The explicit id is what checkedId() later returns; without it Qt would assign negative
        // ids that match no enum value.
        buttons->addButton(radio, i);
        layout->insertWidget(i, radio);
    }
    return buttons;
}

QSpinBox* SecondsUpDown(const char* name, int value, QWidget* parent) {
    auto* upDown = new QSpinBox(parent);
    upDown->setObjectName(name);
    // The range comes before the value: a new spin box ends at 99, so a start value of 360 would
    // be cut to 99.
    upDown->setRange(0, 1000);
    upDown->setValue(value);
    return upDown;
}

}  // namespace

TExportForm::TExportForm(QWidget* owner) : QDialog(owner) {
    setObjectName("ExportForm");
    setWindowTitle("Select Destination");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    exportRadioGroup_ = new QGroupBox(" Export Data To ", this);
    exportRadioGroup_->setObjectName("ExportRadioGroup");
    auto* exportLayout = new QVBoxLayout(exportRadioGroup_);
    // The order of the captions must follow Destination, as the second one gets id 1, which is
    // kTextFile.
    exportButtons_ = AddItems(exportRadioGroup_, exportLayout, {"Clipboard", "Text File", "Excel File"});

    timeRadioGroup_ = new QGroupBox(" Test Data from ", this);
    timeRadioGroup_->setObjectName("TimeRadioGroup");
    auto* timeLayout = new QVBoxLayout(timeRadioGroup_);
    timeButtons_ = AddItems(timeRadioGroup_, timeLayout, {"Whole Test", "Chart's Limits", "Custom Period:"});
    minUpDown_ = SecondsUpDown("MinUpDown", 0, timeRadioGroup_);
    maxUpDown_ = SecondsUpDown("MaxUpDown", 360, timeRadioGroup_);
    // Created without a parent; addLayout below hands it to the group's layout, which then owns
    // it.
    auto* period = new QHBoxLayout;
    period->addSpacing(20);
    period->addWidget(minUpDown_);
    auto* dash = new QLabel("_", timeRadioGroup_);
    dash->setObjectName("StaticText1");
    period->addWidget(dash);
    period->addWidget(maxUpDown_);
    auto* unit = new QLabel("[s]", timeRadioGroup_);
    unit->setObjectName("StaticText2");
    period->addWidget(unit);
    period->addStretch();
    timeLayout->addLayout(period);

    const DialogButtons buttons =
        AddOkCancelButtons(this, "OkBitBtn", "CancelBitBtn", "Cancel", [this] { OkBitBtnClick(); });
    okBitBtn_ = buttons.ok;
    cancelBitBtn_ = buttons.cancel;

    auto* groups = new QHBoxLayout;
    groups->addWidget(exportRadioGroup_);
    groups->addWidget(timeRadioGroup_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons.box);
    // Keeps the dialog at its size hint, so it fits the translated captions and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Must come last, since it reaches through the button groups and both buttons set above.
    TranslateForm();
}

void TExportForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(translate::GetText("ExportForm", "Caption")));
    TranslateControl("ExportForm", exportRadioGroup_);
    TranslateControl("ExportForm", timeRadioGroup_);
    // The bound must match the three captions given to each group: button(i) returns null for an
    // id that was never added.
    for (int i = 0; i < 3; ++i) {
        exportButtons_->button(i)->setText(QString::fromStdString(ExportItemText(i)));
        timeButtons_->button(i)->setText(QString::fromStdString(TimeItemText(i)));
    }
    exportButtons_->button(0)->setChecked(true);
    timeButtons_->button(0)->setChecked(true);
    TranslateControl("ExportForm", okBitBtn_);
    TranslateControl("ExportForm", cancelBitBtn_);
}

int TExportForm::DestinationIndex() const { return exportButtons_->checkedId(); }
int TExportForm::PeriodIndex() const { return timeButtons_->checkedId(); }
int TExportForm::CustomStart() const { return minUpDown_->value(); }
int TExportForm::CustomEnd() const { return maxUpDown_->value(); }

// Runs inside the guard that AddOkCancelButtons puts around it, so an exception from here goes to
// the application's handler and the dialog stays open.
void TExportForm::OkBitBtnClick() {
    std::string filter;
    std::string suffix;
    if (DestinationIndex() == kTextFile) {
        filter = translate::GetText("ExportForm", "_TextFiles");
        suffix = "txt";
    } else if (DestinationIndex() == kSpreadsheetFile) {
        filter = translate::GetText("ExportForm", "_ExcelFiles");
        suffix = "xls";
    }
    // The clipboard leaves the suffix empty and so skips the file dialog.
    if (!suffix.empty()) {
        const std::string chosen = FileDialogs::Instance().GetSaveFileName(this, QtFileFilter(filter), suffix);
        if (!chosen.empty()) fileName_ = chosen;
    }
    accept();
}
