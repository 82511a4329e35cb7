#include "exercise/frame/ui/TagForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "exercise/frame/ui/WindowCaption.h"

TTagForm::TTagForm(QWidget* parent) : QWidget(parent) {
    setObjectName("TagForm");
    setWindowTitle("Additional Tags");
    setMinimumSize(157, 180);
    setMaximumSize(600, 800);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    group_ = new QGroupBox(this);
    group_->setObjectName("GroupBox1");
    outer->addWidget(group_);
    auto* layout = new QVBoxLayout(group_);
    layout->setContentsMargins(4, 2, 4, 4);

    auto* buttons = new QGroupBox(group_);
    buttons->setObjectName("ButtonGroupBox");
    auto* buttonRows = new QVBoxLayout(buttons);
    auto* addRemove = new QHBoxLayout;
    add_ = new QPushButton("Add", buttons);
    add_->setObjectName("AddTagBitBtn");
    remove_ = new QPushButton("Remove", buttons);
    remove_->setObjectName("RemoveTagBitBtn");
    addRemove->addWidget(add_);
    addRemove->addWidget(remove_);
    buttonRows->addLayout(addRemove);
    stamp_ = new QPushButton("Get Time", buttons);
    stamp_->setObjectName("StopBitBtn");
    buttonRows->addWidget(stamp_);
    layout->addWidget(buttons);

    view_ = new QTreeWidget(group_);
    view_->setObjectName("TagListView");
    view_->setColumnCount(2);
    view_->setHeaderLabels({"Description", "Time"});
    view_->setRootIsDecorated(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    layout->addWidget(view_, 1);

    connect(add_, &QPushButton::clicked, this, Guarded(this, &TTagForm::AddTagBitBtnClick));
    connect(remove_, &QPushButton::clicked, this, Guarded(this, &TTagForm::RemoveTagBitBtnClick));
    connect(stamp_, &QPushButton::clicked, this, Guarded(this, &TTagForm::StopBitBtnClick));
    connect(view_, &QTreeWidget::itemSelectionChanged, this, Guarded([this] {
                if (showing_) return;
                const auto rows = view_->selectionModel()->selectedRows();
                list_.Select(rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first().row()));
                UpdateButtons();
            }));
    connect(view_, &QTreeWidget::itemChanged, this, Guarded([this](QTreeWidgetItem* item, int column) {
                if (showing_ || column != 0) return;
                list_.SetDescription(view_->indexOfTopLevelItem(item), item->text(0).toStdString());
            }));
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, Guarded(this, &TTagForm::TagIndexTimerTimer));

    TranslateForm();
    ShowRows();
    UpdateButtons();
}

void TTagForm::TranslateForm() {
    SetWindowCaption(this, TextCtrl::Instance().GetText("TagForm", "Caption"));
    group_->setTitle(windowTitle());
    TranslateControl("TagForm", add_);
    TranslateControl("TagForm", remove_);
    TranslateControl("TagForm", stamp_);
    const std::string description = TextCtrl::Instance().GetText("TagForm", "_TagListViewColumns0");
    const std::string time = TextCtrl::Instance().GetText("TagForm", "_TagListViewColumns1");
    if (!description.empty()) view_->headerItem()->setText(0, QString::fromStdString(description));
    if (!time.empty()) view_->headerItem()->setText(1, QString::fromStdString(time));
}

void TTagForm::StartTagClock() {
    list_.StartClock();
    ShowRows();
    timer_.start();
}

void TTagForm::StopTagClock() {
    timer_.stop();
    UpdateButtons();
}

void TTagForm::TagIndexTimerTimer() {
    list_.ClockTick();
    UpdateButtons();
}

void TTagForm::AddTagBitBtnClick() {
    if (list_.Add()) {
        ShowRows();
        view_->setFocus();
    }
    UpdateButtons();
}

void TTagForm::RemoveTagBitBtnClick() {
    if (list_.Remove()) ShowRows();
    UpdateButtons();
}

void TTagForm::StopBitBtnClick() {
    if (!list_.Stamp()) return;
    ShowRows();
    UpdateButtons();
}

void TTagForm::UpdateButtons() {
    add_->setEnabled(list_.CanAdd());
    remove_->setEnabled(list_.CanRemove());
    stamp_->setEnabled(list_.CanStamp());
}

void TTagForm::ShowRows() {
    showing_ = true;
    const auto& rows = list_.Rows();
    while (view_->topLevelItemCount() > static_cast<int>(rows.size())) delete view_->takeTopLevelItem(0);
    while (view_->topLevelItemCount() < static_cast<int>(rows.size())) {
        auto* item = new QTreeWidgetItem(view_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        QTreeWidgetItem* item = view_->topLevelItem(i);
        item->setText(0, QString::fromStdString(rows[i].description));
        item->setText(1, QString::fromStdString(rows[i].time));
    }
    showing_ = false;
    ShowSelection();
}

void TTagForm::ShowSelection() {
    showing_ = true;
    view_->clearSelection();
    if (const auto row = list_.Selected()) {
        QTreeWidgetItem* item = view_->topLevelItem(*row);
        view_->setCurrentItem(item);
        item->setSelected(true);
        view_->scrollToItem(item);
    }
    showing_ = false;
}
