/*
 * Lets the user pick one export target from a radio list and, for a file, its name. The
 * constructor builds four items whose button ids equal their positions, and RemoveItem keeps that
 * true, so ItemIndex reads as a list position. OK accepts item 0 at once; for a later item it runs
 * the save dialog, and the name that returns decides between accept and reject.
 */
#include "anaerobic/export/ui/ZorqExportForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/ui/FileDialogs.h"
#include "base/ui/MinimumClientSize.h"
#include "base/ui/Translate.h"

namespace {

// The language-key check wants every key written out.
std::string ZorqExportItemText(int index) {
    switch (index) {
        case 0: return translate::GetText("ZorqExportForm", "exportRadioGroup0");
        case 1: return translate::GetText("ZorqExportForm", "exportRadioGroup1");
        case 2: return translate::GetText("ZorqExportForm", "exportRadioGroup2");
        default: return translate::GetText("ZorqExportForm", "exportRadioGroup3");
    }
}

}  // namespace

TZorqExportForm::TZorqExportForm(QWidget* owner, std::string suggestedName)
    : QDialog(owner), suggestedName_(std::move(suggestedName)) {
    setObjectName("ZorqExportForm");
    setWindowTitle("Select Destination");
    // A title bar without a close box: the dialog ends through OK or the save dialog's Cancel.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    exportRadioGroup_ = new QGroupBox(" Destination ", this);
    exportRadioGroup_->setObjectName("exportRadioGroup");
    auto* itemLayout = new QVBoxLayout(exportRadioGroup_);
    items_ = new QButtonGroup(exportRadioGroup_);
    const char* designTexts[] = {"Clipboard", "Compact Excel File", "Extended Excel File",
                                 "Raw Data to Excel File"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(designTexts[i], exportRadioGroup_);
        items_->addButton(radio, i);
        itemLayout->addWidget(radio);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    bitBtn1_ = buttons->button(QDialogButtonBox::Ok);
    bitBtn1_->setObjectName("BitBtn1");
    bitBtn1_->setDefault(true);
    connect(bitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    QVBoxLayout* layout = LayoutWithMinimumClientSize(this, QSize(193, 156));
    layout->addWidget(exportRadioGroup_);
    layout->addWidget(buttons);
    TranslateTexts();
}

// Button ids serve as text indices here, so this must run while all four items exist: after a
// RemoveItem, button(3) would be null.
void TZorqExportForm::TranslateTexts() {
    setWindowTitle(QString::fromStdString(translate::GetText("ZorqExportForm", "Caption")));
    TranslateControl("ZorqExportForm", exportRadioGroup_);
    for (int i = 0; i < 4; ++i) items_->button(i)->setText(QString::fromStdString(ZorqExportItemText(i)));
    items_->button(0)->setChecked(true);
    TranslateControl("ZorqExportForm", bitBtn1_);
}

// An index outside the list is ignored. With four items, removing 1 leaves the ids 0, 2 and 3,
// which become 0, 1 and 2; going upward, each new id is already free.
void TZorqExportForm::RemoveItem(int index) {
    // A copy taken before the removal, so its size stays the old count, which the renumbering loop
    // needs as its upper bound.
    const QList<QAbstractButton*> buttons = items_->buttons();
    if (index < 0 || index >= buttons.size()) return;
    QAbstractButton* removed = items_->button(index);
    const bool wasChecked = removed->isChecked();
    items_->removeButton(removed);
    delete removed;
    // Renumber the later items so an index stays a position in the list.
    for (int i = index + 1; i <= static_cast<int>(buttons.size()) - 1; ++i)
        if (QAbstractButton* later = items_->button(i)) items_->setId(later, i - 1);
    // Deleting the checked radio leaves nothing selected, so the choice falls back to the first
    // item.
    if (wasChecked && items_->button(0)) items_->button(0)->setChecked(true);
}

int TZorqExportForm::ItemCount() const { return static_cast<int>(items_->buttons().size()); }
// Gives -1 when no item is checked, which BitBtn1Click treats like the clipboard.
int TZorqExportForm::ItemIndex() const { return items_->checkedId(); }

void TZorqExportForm::SetItemIndex(int index) {
    if (QAbstractButton* item = items_->button(index)) item->setChecked(true);
}

void TZorqExportForm::BitBtn1Click() {
    // A name from an earlier OK must not survive into a clipboard choice.
    chosenFileName_.clear();
    if (ItemIndex() <= 0) {
        accept();
        return;
    }
    chosenFileName_ = FileDialogs::Instance().GetSaveFileNameIn(
        this, windowTitle().toStdString(), QtFileFilter(translate::GetText("ZorqExportForm", "_ExportFile")),
        "xls", "", suggestedName_, FileDialogs::Overwrite::DontAsk);
    // Without a name the whole dialog closes as rejected; it does not return to the list.
    if (chosenFileName_.empty())
        reject();
    else
        accept();
}
