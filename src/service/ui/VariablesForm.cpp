/*
 * Fills a two-column list with the ergometer's environment variables. The constructor builds the
 * widgets and then calls ReadVariables, which fetches the whole listing with one call, splits it
 * into name and value pairs and adds a row for each.
 */
#include "service/ui/VariablesForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "service/TesvalInterface.h"
#include "service/VariableListing.h"
#include "service/ui/TesvalConnectionForm.h"

VariablesForm::VariablesForm(QWidget* parent) : DeviceDialog("TVariablesForm", "Environment Variables", parent) {
    list_ = new QTreeWidget(this);
    list_->setObjectName("VariablesListView");
    list_->setHeaderLabels({"Variable", "Value"});
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setColumnWidth(0, 160);
    list_->setColumnWidth(1, 145);

    // The editing buttons are not offered; the window closes from its title bar.
    auto* bottom = new QWidget(this);
    bottom->setObjectName("BottomPanel");
    auto* buttons = new QHBoxLayout(bottom);
    for (const char* caption : {"&New", "&Edit", "&Delete", "&Close"}) buttons->addWidget(new QPushButton(caption, bottom));
    // A hidden widget takes no room in the layout.
    bottom->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(list_);
    outer->addWidget(bottom);
    // The columns ask for 160 + 145 = 305 of the 344 pixels; only the height can be changed.
    setFixedWidth(344);
    setMinimumHeight(128);
    ReadVariables();
}

void VariablesForm::ReadVariables() {
    // Cleared before the read, so a repeated call adds no duplicates and a failed one leaves no
    // old rows.
    list_->clear();
    ReadWithSplash(
        1,
        [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
            for (const auto& [name, value] : SplitVariableListing(ergometer.GetEnvListing()))
                list_->addTopLevelItem(
                    new QTreeWidgetItem(QStringList{QString::fromStdString(name), QString::fromStdString(value)}));
            splash.Step();
        },
        false);
}
