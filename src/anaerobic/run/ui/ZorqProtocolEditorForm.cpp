/*
 * Builds the protocol dialog, fills it and stores the result. The bout weights are changed
 * directly in protocol_.BrakeWeights, with one list row per weight in the same order, while all
 * other fields live in their widgets until SaveBitBtnClick copies them over. The constructor has
 * to create the widgets first, then connect them, then translate and fill them, because the later
 * steps rely on the earlier ones. editing_ decides at the end whether the data manager updates a
 * protocol or adds one.
 */
#include "anaerobic/run/ui/ZorqProtocolEditorForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "anaerobic/run/BoutWeightRules.h"
#include "anaerobic/run/ui/BrakeWeightInput.h"
#include "anaerobic/run/ui/ZorqEditBoutForm.h"
#include "base/FormatSettings.h"
#include "base/UserPrompts.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowSizing.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/ui/RadioGroup.h"

namespace {

// Save refuses this creator name, which keeps a user's protocol from passing as a reserved one.
constexpr const char* kReservedCreator = "Tesval";

QString QText(const std::string& text) { return QString::fromStdString(text); }

// The rounded text is for display; the weight itself stays unrounded in protocol_ and is never
// read back from the list.
QString WeightText(double weight) { return QText(Format::Fixed(weight, 1)); }

}  // namespace

// A null protocol gives a default one and clears editing_. The caller's protocol is copied, so it
// is not touched by edits, but `data` is held by reference and has to outlive the dialog.
TTesvalZorqProtocolEditorForm::TTesvalZorqProtocolEditorForm(QWidget* owner,
                                                             const CIxoTesvalZorqProtocol* protocol,
                                                             CIxoBDataManager& data)
    : QDialog(owner),
      data_(data),
      protocol_(protocol ? *protocol : CIxoTesvalZorqProtocol()),
      editing_(protocol) {
    setObjectName("TesvalZorqProtocolEditorForm");
    setWindowTitle("Protocol Editor");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QGridLayout(this);
    // The Build methods assign the widget members that the connections below use, so they have to
    // run first.
    layout->addWidget(BuildInformation(), 0, 0);
    layout->addWidget(BuildBoutList(), 1, 0);
    layout->addWidget(BuildBoutEditing(), 0, 1);
    layout->addWidget(BuildTiming(), 1, 1);
    save_ = NamedButton("SaveBitBtn", "Save", this);
    close_ = NamedButton("CloseBitBtn", "Close", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(name_, &QLineEdit::textChanged, this, &TTesvalZorqProtocolEditorForm::UpdateSaveAndCount);
    connect(weightType_, &RadioGroup::ItemIndexChanged, this,
            &TTesvalZorqProtocolEditorForm::WeightRadioGroupClick);
    connect(weight_, &BrakeWeightInput::PercentValidChanged, add_, &QPushButton::setEnabled);
    // This has to be connected before ShowProtocol: setting a stored rest time above 0 is what
    // enables the pedal box for an existing protocol.
    connect(rest_, &QSpinBox::valueChanged, this,
            [this](int seconds) { restPedal_->setEnabled(seconds > 0); });
    connect(bouts_, &QTreeWidget::itemSelectionChanged, this,
            &TTesvalZorqProtocolEditorForm::BoutListViewSelectItem);
    connect(add_, &QPushButton::clicked, this, &TTesvalZorqProtocolEditorForm::AddBitBtnClick);
    connect(update_, &QPushButton::clicked, this, &TTesvalZorqProtocolEditorForm::UpdateBitBtnClick);
    connect(remove_, &QPushButton::clicked, this, &TTesvalZorqProtocolEditorForm::RemoveBitBtnClick);
    connect(save_, &QPushButton::clicked, this, &TTesvalZorqProtocolEditorForm::SaveBitBtnClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // The texts come before the choices, so that the indexes are set on the final radio items.
    TranslateTexts();
    weightType_->SetItemIndex(0);
    startType_->SetItemIndex(0);
    if (editing_) ShowProtocol();
    // Both are called directly, so units, count and Save are right even if filling the widgets
    // emitted no change signal, as with a new protocol.
    WeightRadioGroupClick();
    UpdateSaveAndCount();
}

QGroupBox* TTesvalZorqProtocolEditorForm::BuildInformation() {
    auto* box = new QGroupBox("Protocol Information", this);
    box->setObjectName("ProtocolInfoGroupBox");
    auto* grid = new QGridLayout(box);
    name_ = new QLineEdit(box);
    name_->setObjectName("NameEdit");
    creator_ = new QLineEdit(box);
    creator_->setObjectName("CreatorEdit");
    info_ = new QPlainTextEdit(box);
    info_->setObjectName("InfoMemo");
    // Tab moves on to the next field instead of putting a tab character into the text.
    info_->setTabChangesFocus(true);
    info_->setMinimumHeight(60);
    grid->addWidget(NamedLabel("NameLabel", "Name:", box), 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(NamedLabel("CreatorLabel", "Creator:", box), 1, 0);
    grid->addWidget(creator_, 1, 1);
    grid->addWidget(NamedLabel("InfoLabel", "Information:", box), 2, 0, Qt::AlignTop);
    grid->addWidget(info_, 2, 1);
    return box;
}

QGroupBox* TTesvalZorqProtocolEditorForm::BuildBoutList() {
    auto* box = new QGroupBox("Bouts", this);
    box->setObjectName("BoutListGroupBox");
    bouts_ = new QTreeWidget(box);
    bouts_->setObjectName("BoutListView");
    bouts_->setColumnCount(2);
    bouts_->setHeaderLabels({"Bout", "Brake Weight [kg]"});
    bouts_->setRootIsDecorated(false);
    bouts_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows cannot be typed into, because such a change would not reach protocol_.BrakeWeights.
    bouts_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bouts_->setMinimumHeight(120);
    bouts_->header()->setStretchLastSection(true);
    KeepColumnsWhole(*bouts_, 180);
    count_ = NamedLabel("CountLabel", "0", box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(bouts_);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(NamedLabel("BoutCountLabel", "Number of bouts:", box));
    countRow->addWidget(count_);
    countRow->addStretch(1);
    layout->addLayout(countRow);
    return box;
}

QGroupBox* TTesvalZorqProtocolEditorForm::BuildBoutEditing() {
    auto* box = new QGroupBox("Edit Bouts", this);
    box->setObjectName("EditBoutsGroupBox");
    weightType_ =
        new RadioGroup("WeightRadioGroup", "Brake weight", {"Weight in kg", "% of bodyweight"}, box);
    weight_ = new BrakeWeightInput(box);
    add_ = NamedButton("AddBitBtn", "Add", box);
    update_ = NamedButton("UpdateBitBtn", "Edit", box);
    remove_ = NamedButton("RemoveBitBtn", "Remove", box);
    // Both buttons act on a selected row, so they wait for BoutListViewSelectItem to enable them.
    update_->setEnabled(false);
    remove_->setEnabled(false);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(weightType_);
    layout->addWidget(NamedLabel("NewBoutWorkloadLabel", "New bout workload:", box));
    layout->addWidget(weight_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add_, update_, remove_}) buttons->addWidget(button);
    layout->addLayout(buttons);
    return box;
}

QWidget* TTesvalZorqProtocolEditorForm::BuildTiming() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* durationBox = new QGroupBox("Bout Duration", column);
    durationBox->setObjectName("BoutDurationGroupBox");
    duration_ = ArrowsOnlySpinBox("DurationCSpinEdit", 1, 999, 1, 30, durationBox);
    auto* durationRow = new QHBoxLayout(durationBox);
    durationRow->addWidget(NamedLabel("BoutDurationLabel", "Duration [s]:", durationBox));
    durationRow->addWidget(duration_);
    durationRow->addStretch(1);
    layout->addWidget(durationBox);

    auto* restBox = new QGroupBox("Rest", column);
    restBox->setObjectName("RestRadioGroup");
    rest_ = ArrowsOnlySpinBox("RestDurationCSpinEdit", 0, 99999, 1, 0, restBox);
    restPedal_ = new QCheckBox("Pedal while rest time", restBox);
    restPedal_->setObjectName("RestPedalCheckBox");
    // Pedalling makes no sense without a rest, so the box waits until the rest time rises above 0.
    restPedal_->setEnabled(false);
    auto* restGrid = new QGridLayout(restBox);
    restGrid->addWidget(NamedLabel("RestDurationLabel", "Rest duration [s]:", restBox), 0, 0);
    restGrid->addWidget(rest_, 0, 1);
    restGrid->addWidget(restPedal_, 1, 0, 1, 2);
    restGrid->setColumnStretch(2, 1);
    layout->addWidget(restBox);

    // The position of an item is the StartType value that gets stored, 0 to 3 from the top.
    // Reordering the items here or in TranslateTexts would change the meaning of stored protocols.
    startType_ = new RadioGroup("StartTimerRadioGroup", "Start",
                                {"Fully manual", "Manual drop, automatic timer", "Fully automatic at",
                                 "Weight basket initially down"},
                                column);
    rpm_ = new QSpinBox(startType_);
    rpm_->setObjectName("RpmCSpinEdit");
    rpm_->setRange(1, 300);
    rpm_->setValue(70);
    // A typed value below the range goes to the nearest bound instead of back to the previous
    // value: 0 becomes 1.
    rpm_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The speed belongs to the automatic start, but it stays editable and is stored whichever
    // start type is chosen.
    startType_->ItemLayout()->addWidget(rpm_, 0, Qt::AlignLeft);
    layout->addWidget(startType_);
    layout->addStretch(1);
    return column;
}

// The window title, radio items and column headers are set one by one; the remaining controls are
// found by object name. It therefore has to run after the Build methods.
void TTesvalZorqProtocolEditorForm::TranslateTexts() {
    TextCtrl& texts = TextCtrl::Instance();
    setWindowTitle(QText(texts.GetText("TesvalZorqProtocolEditorForm", "Caption")));
    startType_->SetItems({QText(texts.GetText("TesvalZorqProtocolEditorForm", "StartTimerRadioGroup0")),
                          QText(texts.GetText("TesvalZorqProtocolEditorForm", "StartTimerRadioGroup1")),
                          QText(texts.GetText("TesvalZorqProtocolEditorForm", "StartTimerRadioGroup2")),
                          QText(texts.GetText("TesvalZorqProtocolEditorForm", "StartTimerRadioGroup3"))});
    weightType_->SetItems({QText(texts.GetText("TesvalZorqProtocolEditorForm", "WeightRadioGroup0")),
                           QText(texts.GetText("TesvalZorqProtocolEditorForm", "WeightRadioGroup1"))});
    bouts_->setHeaderLabels({QText(texts.GetText("TesvalZorqProtocolEditorForm", "_Bout")),
                             QText(texts.GetText("TesvalZorqProtocolEditorForm", "_BrakeWeight"))});
    // Each name must match the object name given in a Build method. A name that finds no widget is
    // skipped silently, so a renamed control would keep its built-in English text.
    for (const char* name : {"ProtocolInfoGroupBox",
                             "NameLabel",
                             "CreatorLabel",
                             "InfoLabel",
                             "BoutCountLabel",
                             "NewBoutWorkloadLabel",
                             "RestDurationLabel",
                             "RestPedalCheckBox",
                             "BoutDurationLabel",
                             "SaveBitBtn",
                             "CloseBitBtn",
                             "BoutListGroupBox",
                             "StartTimerRadioGroup",
                             "WeightRadioGroup",
                             "AddBitBtn",
                             "UpdateBitBtn",
                             "RemoveBitBtn",
                             "EditBoutsGroupBox",
                             "RestRadioGroup",
                             "BoutDurationGroupBox"})
        if (auto* control = findChild<QWidget*>(name))
            TranslateControl("TesvalZorqProtocolEditorForm", control);
}

// Copies the protocol into the widgets, whose change signals are already connected and keep the
// dependent controls in step.
void TTesvalZorqProtocolEditorForm::ShowProtocol() {
    name_->setText(QText(protocol_.Name));
    creator_->setText(QText(protocol_.Creator));
    info_->setPlainText(QText(protocol_.Information));
    // Any brake type other than 0 shows as percent, and BrakeType() then reports it as 1.
    weightType_->SetItemIndex(protocol_.BrakeType == 0 ? 0 : 1);
    // Out-of-range stored values show as the nearest bound, which Save then stores.
    duration_->setValue(protocol_.WorkTime);
    rest_->setValue(protocol_.RestTime);
    // The tick is set even while the box is disabled, so a protocol with no rest time keeps its
    // stored rest type through a Save.
    restPedal_->setChecked(protocol_.RestType != 0);
    startType_->SetItemIndex(protocol_.StartType);
    rpm_->setValue(protocol_.RPMForAutoStart);
    FillBoutList();
}

// Row i shows BrakeWeights[i] under the number i + 1. Edit and Remove use the row position as the
// index into the weights, so this list must never be sorted.
void TTesvalZorqProtocolEditorForm::FillBoutList() {
    bouts_->clear();
    for (std::size_t i = 0; i < protocol_.BrakeWeights.size(); ++i)
        bouts_->addTopLevelItem(
            new QTreeWidgetItem({QString::number(i + 1), WeightText(protocol_.BrakeWeights[i])}));
    count_->setText(QString::number(protocol_.BrakeWeights.size()));
}

// With no item chosen the index is not 1, so the result falls back to kg.
int TTesvalZorqProtocolEditorForm::BrakeType() const { return weightType_->ItemIndex() == 1 ? 1 : 0; }

void TTesvalZorqProtocolEditorForm::WeightRadioGroupClick() {
    // The weights are not converted: the same numbers change their unit.
    TextCtrl& texts = TextCtrl::Instance();
    const bool kg = BrakeType() == 0;
    // The input switches its mode together with the unit labels; a bout added afterwards is
    // entered in the new unit.
    weight_->SetBrakeType(BrakeType());
    weight_->WeightTypeLabel()->setText(
        QText(kg ? texts.GetText("TesvalZorqProtocolEditorForm", "_UnitLabel")
                 : texts.GetText("TesvalZorqProtocolEditorForm", "WeightRadioGroup1")));
    bouts_->headerItem()->setText(
        1, QText(kg ? texts.GetText("TesvalZorqProtocolEditorForm", "_BrakeWeight")
                    : texts.GetText("TesvalZorqProtocolEditorForm", "_BrakeWeightPerc")));
}

// Runs on each selection change and is also called by RemoveBitBtnClick.
void TTesvalZorqProtocolEditorForm::BoutListViewSelectItem() {
    const bool selected = !bouts_->selectedItems().isEmpty();
    update_->setEnabled(selected);
    remove_->setEnabled(selected);
}

// Has to be called after every change to the number of bouts, since only name edits reach it
// through a signal.
void TTesvalZorqProtocolEditorForm::UpdateSaveAndCount() {
    save_->setEnabled(bout_weight::CanSave(name_->text().isEmpty(), protocol_.BrakeWeights.size()));
    count_->setText(QString::number(protocol_.BrakeWeights.size()));
}

void TTesvalZorqProtocolEditorForm::AddBitBtnClick() {
    // Finishes a percentage still being entered before the value is read.
    weight_->PercentageEditExit();
    const double weight = weight_->Value();
    protocol_.BrakeWeights.push_back(weight);
    // The weight is already in the vector, so its size is the new row's number: the third bout
    // gets 3.
    bouts_->addTopLevelItem(
        new QTreeWidgetItem({QString::number(protocol_.BrakeWeights.size()), WeightText(weight)}));
    UpdateSaveAndCount();
}

void TTesvalZorqProtocolEditorForm::UpdateBitBtnClick() {
    QTreeWidgetItem* row = bouts_->currentItem();
    // Qt can keep a current item that is no longer selected, so both are checked before a row
    // counts as chosen.
    if (!row || !row->isSelected()) return;
    const int index = bouts_->indexOfTopLevelItem(row);
    // The bout dialog gets the unit chosen at this moment, which may differ from the one the
    // protocol was stored with.
    TTesvalZorqEditBoutForm bout(this, BrakeType());
    // Anything but OK leaves both the weight and its row as they were.
    if (RunModal(bout) != QDialog::Accepted) return;
    // The weight and the row text are changed together; the row keeps its number.
    protocol_.BrakeWeights[static_cast<std::size_t>(index)] = bout.Value();
    row->setText(1, WeightText(bout.Value()));
}

void TTesvalZorqProtocolEditorForm::RemoveBitBtnClick() {
    QTreeWidgetItem* row = bouts_->currentItem();
    if (!row || !row->isSelected()) return;
    const int index = bouts_->indexOfTopLevelItem(row);
    // The index was taken before anything was removed, so it fits both the vector and the list.
    protocol_.BrakeWeights.erase(protocol_.BrakeWeights.begin() + index);
    // Taking an item out of the tree hands its ownership to the caller, so it has to be deleted
    // here.
    delete bouts_->takeTopLevelItem(index);
    // Closes the gap in the numbering: removing bout 2 of 4 turns the old 3 and 4 into 2 and 3.
    for (int i = 0; i < bouts_->topLevelItemCount(); ++i)
        bouts_->topLevelItem(i)->setText(0, QString::number(i + 1));
    UpdateSaveAndCount();
    bouts_->clearSelection();
    // Qt may make a neighbouring row current after a removal. Clearing it means that a second
    // click on Remove cannot take out another bout unasked.
    bouts_->setCurrentItem(nullptr);
    // Called directly so the buttons go off even if clearing the selection emitted no signal.
    BoutListViewSelectItem();
}

// Runs in three stages: refuse a reserved creator, ask before changing a protocol that already has
// tests, then copy the fields and store them. A return at any stage leaves the window open.
void TTesvalZorqProtocolEditorForm::SaveBitBtnClick() {
    TextCtrl& texts = TextCtrl::Instance();
    if (creator_->text() == kReservedCreator) {
        UserPrompts::Instance().ShowMessage(texts.GetText("TesvalZorqProtocolEditorForm", "_Reserved"));
        return;
    }
    // A new protocol has no tests yet: its ID 0 would count the tests without one.
    if (editing_ && data_.CountZorqTestsOfProtocol(protocol_) != 0 &&
        !UserPrompts::Instance().AskOkCancel(texts.GetText("TesvalZorqProtocolEditorForm", "_AreYouSure"),
                                             UiServices::kApplicationTitle))
        return;
    // The fields are copied only after both checks, so a refused or cancelled Save leaves them
    // unchanged in protocol_. If storing fails they stay copied, and the next Save overwrites them
    // from the widgets.
    protocol_.SetName(name_->text().toStdString());
    protocol_.SetCreator(creator_->text().toStdString());
    protocol_.SetInformation(info_->toPlainText().toStdString());
    protocol_.SetBrakeType(BrakeType());
    protocol_.SetWorkTime(duration_->value());
    protocol_.SetRestTime(rest_->value());
    // The tick counts even when the rest time is 0 and the box is disabled.
    protocol_.SetRestType(restPedal_->isChecked() ? 1 : 0);
    protocol_.SetStartType(startType_->ItemIndex());
    protocol_.SetRPMForAutoStart(rpm_->value());
    // The data controls show SQLite's reason; the editor stays open to try again.
    if (editing_) {
        if (!data_.UpdateZorqProtocol(protocol_)) return;
    } else {
        const CIxoTesvalZorqProtocol stored = data_.AddZorqProtocol(protocol_);
        // ID 0 marks a protocol that was not stored.
        if (stored.ID == 0) return;
        // Takes over the stored copy, so that Protocol() returns the assigned ID to the caller.
        protocol_ = stored;
    }
    accept();
}
