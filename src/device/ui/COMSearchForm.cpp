#include "device/ui/COMSearchForm.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"

namespace {
constexpr int kPortColumn = 0;
constexpr int kFriendlyNameColumn = 1;
}  // namespace

TCOMSearchForm::TCOMSearchForm(QWidget* owner, Settings& settings, SerialPortLister& lister)
    : QDialog(owner), settings_(settings), rowButtons_(new QButtonGroup(this)) {
    setObjectName("COMSearchForm");
    setWindowTitle("Serial Port Searcher");
    SerialDrawTree = new QTreeWidget(this);
    SerialDrawTree->setObjectName("SerialDrawTree");
    SerialDrawTree->setColumnCount(2);
    SerialDrawTree->setHeaderLabels({"Port", "Friendly Name"});
    SerialDrawTree->setRootIsDecorated(false);
    SerialDrawTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    SerialDrawTree->header()->moveSection(kFriendlyNameColumn, 0);  // the friendly name comes first
    // Widths follow the contents, also when the font changes.
    SerialDrawTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SerialDrawTree->header()->setStretchLastSection(true);
    SerialDrawTree->setMinimumSize(451, 160);
    SaveButton = new QPushButton("OK", this);
    SaveButton->setObjectName("SaveButton");
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SerialDrawTree, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &TCOMSearchForm::SaveButtonClick));
    connect(CancelButton, &QPushButton::clicked, this, &TCOMSearchForm::reject);
    TranslateForm();
    SearchPorts(lister);
}

void TCOMSearchForm::TranslateForm() {
    const auto& texts = TextCtrl::Instance();
    setWindowTitle(QString::fromStdString(texts.GetText("COMSearchForm", "Caption")));
    TranslateControl("COMSearchForm", SaveButton);
    TranslateControl("COMSearchForm", CancelButton);
    SerialDrawTree->setHeaderLabels({QString::fromStdString(texts.GetText("COMSearchForm", "_TreeHeader0")),
                                     QString::fromStdString(texts.GetText("COMSearchForm", "_TreeHeader1"))});
}

void TCOMSearchForm::SearchPorts(SerialPortLister& lister) {
    search_ = ::SearchPorts(lister);
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const auto& row : search_.rows) {
        auto* item = new QTreeWidgetItem(SerialDrawTree);
        item->setText(kFriendlyNameColumn, QString::fromStdString(row.friendlyName));
        item->setIcon(kFriendlyNameColumn, icon);
        auto* radio = new QRadioButton(QString::fromStdString(row.portName));
        rowButtons_->addButton(radio);
        SerialDrawTree->setItemWidget(item, kPortColumn, radio);
        SerialDrawTree->setCurrentItem(item);
    }
}

bool TCOMSearchForm::TickPort(const std::string& portName) {
    for (QAbstractButton* radio : rowButtons_->buttons())
        if (radio->text().toStdString() == portName) {
            radio->setChecked(true);
            return true;
        }
    return false;
}

void TCOMSearchForm::SaveButtonClick() {
    QAbstractButton* ticked = rowButtons_->checkedButton();
    if (!ticked) {
        reject();
        return;
    }
    selectedPortText_ = ticked->text().toStdString();
    selectedPortNumber_ = PortRegistry::PortNumber(selectedPortText_);
    accept();
}
