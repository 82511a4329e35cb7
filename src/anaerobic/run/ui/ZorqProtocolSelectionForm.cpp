/*
 * Prepares a test: the user checks the person's data, picks a serial port and chooses a protocol,
 * and Continue stores the settings. ProtocolListViewChange redraws the details and button states
 * from the selected row, and it runs on a new selection, a changed body weight and each refill of
 * the list. Creating, editing and deleting all end in FillProtocolList, which reloads the rows
 * from the data manager. Apart from that, portTimer_ polls probe_ for the connection status, and
 * the timer is paused whenever the probe is replaced or dropped.
 */
#include "anaerobic/run/ui/ZorqProtocolSelectionForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "anaerobic/run/ZorqPortProbe.h"
#include "anaerobic/run/ZorqRunDisplay.h"
#include "anaerobic/run/ZorqSelectionRules.h"
#include "anaerobic/run/ui/BrakeWeightInput.h"
#include "anaerobic/run/ui/ZorqProtocolEditorForm.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/Translate.h"
#include "config/RunMagnetCount.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "device/PortRegistry.h"
#include "exercise/frame/ui/IxoTimerDriver.h"

namespace {

// Milliseconds between two readings of the probe's status.
constexpr int kPortTestMs = 500;
// Rows carry the protocol's ID under this role, as their position changes with sorting.
constexpr int kProtocolIdRole = Qt::UserRole;
// Protocols of this creator can be run, but Edit and Delete stay off for them.
constexpr const char* kReservedProtocolCreator = "Tesval";

QString SelectionText(const std::string& text) { return QString::fromStdString(text); }

// Names compare without letter case, test counts as numbers.
class ZorqProtocolRow : public QTreeWidgetItem {
public:
    // Handing the list to the base class inserts the row at once, and the list then owns it.
    ZorqProtocolRow(QTreeWidget* list, const CIxoTesvalZorqProtocol& protocol, int tests)
        : QTreeWidgetItem(list), tests_(tests) {
        setText(0, SelectionText(protocol.Name));
        setText(1, QString::number(tests));
        setTextAlignment(1, Qt::AlignCenter);
        setData(0, kProtocolIdRole, protocol.ID);
    }
    int Id() const { return data(0, kProtocolIdRole).toInt(); }
    int Tests() const { return tests_; }

    bool operator<(const QTreeWidgetItem& other) const override {
        // The cast relies on the list holding no other kind of item; FillProtocolList is where its
        // rows are made.
        const auto& row = static_cast<const ZorqProtocolRow&>(other);
        // Compares the numbers rather than their texts, as \"10\" would come before \"9\".
        if (treeWidget()->sortColumn() == 1) return tests_ < row.tests_;
        return text(0).compare(row.text(0), Qt::CaseInsensitive) < 0;
    }

private:
    int tests_;
};

// A value label shows a dash until there is something to show.
QLabel* SelectionValue(const char* name, QWidget* parent) {
    auto* label = new QLabel("-", parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// The person, the data manager and the port lister are held by reference and have to outlive the
// dialog.
TTesvalZorqProtocolSelectionForm::TTesvalZorqProtocolSelectionForm(QWidget* owner, CIxoPerson& person,
                                                                   CIxoBDataManager& data,
                                                                   SerialPortLister& ports,
                                                                   CIxoTimer::Clock clock)
    : QDialog(owner), person_(person), data_(data), portLister_(ports), settings_(&person) {
    setObjectName("TesvalZorqProtocolSelectionForm");
    // Left through Continue or Close only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    // The result is kept, because Continue has to know whether to update stored settings or add
    // new ones.
    settingsFound_ = data_.GetZorqTestSettings(settings_);
    // A null protocol opens the editor for a new one. The modal result is ignored, since both
    // callers reload the list whichever way the editor was closed.
    editor_ = [&data](QWidget* parent, const CIxoTesvalZorqProtocol* protocol) {
        TTesvalZorqProtocolEditorForm editor(parent, protocol, data);
        RunModal(editor);
    };

    auto* heading = new QVBoxLayout;
    heading->addWidget(NamedLabel("TestSettingsLabel", "TEST SETTINGS", this));
    auto* select =
        NamedLabel("SelectTestProtocolLabel",
                   "Select the test protocol from the list and connect the Tesval R50E to the PC.", this);
    select->setWordWrap(true);
    heading->addWidget(select);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addLayout(heading);
    leftColumn->addWidget(BuildPersonBox());
    leftColumn->addWidget(BuildConnectionBox());
    leftColumn->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(leftColumn);
    columns->addWidget(BuildProtocolBox(), 1);
    continue_ = NamedButton("ContinueBitBtn", "Continue", this);
    close_ = NamedButton("CloseBitBtn", "Close", this);
    // Stays off until ProtocolListViewChange finds a selected protocol.
    continue_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(continue_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // The timer has to exist before FillPortList runs, because OpenTestPort pauses and resumes it.
    portTimer_ = std::make_unique<CIxoTimerDriver>(
        true, [this] { RunGuarded([this] { PortTimerTimer(); }); }, kPortTestMs, this, std::move(clock));
    connect(continue_, &QPushButton::clicked, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::ContinueBitBtnClick));
    connect(close_, &QPushButton::clicked, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::CloseBitBtnClick));
    connect(add_, &QPushButton::clicked, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::AddBitBtnClick));
    connect(edit_, &QPushButton::clicked, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::EditBitBtnClick));
    connect(delete_, &QPushButton::clicked, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::DeleteBitBtnClick));
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::ProtocolListViewChange));
    connect(list_->header(), &QHeaderView::sectionClicked, this,
            Guarded([this](int column) { ProtocolListViewColumnClick(column); }));
    // The brake text is worked out with the body weight, so a change in either weight field
    // redraws the details of the selected protocol.
    connect(kg_, &QSpinBox::valueChanged, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::ProtocolListViewChange));
    connect(grams_, &QSpinBox::valueChanged, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::ProtocolListViewChange));

    // The fill steps need all widgets in place. ShowPerson sets the weight fields, which are
    // already connected; with no row selected yet, that merely puts dashes into the details.
    Translate();
    ShowPerson();
    FillProtocolList();
    FillPortList();
    // The list starts sorted by its test counts.
    ProtocolListViewColumnClick(1);
    // Connected after the port box is filled; otherwise adding the ports and choosing one would
    // each open a test port.
    connect(ports_, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TTesvalZorqProtocolSelectionForm::COMComboBoxChange));
}

TTesvalZorqProtocolSelectionForm::~TTesvalZorqProtocolSelectionForm() {
    // A tick reads probe_, so the timer stops before the probe is destroyed.
    portTimer_->Stop();
    probe_.reset();
}

QWidget* TTesvalZorqProtocolSelectionForm::BuildPersonBox() {
    auto* box = new QGroupBox("Test Person", this);
    box->setObjectName("TestPersonGroupBox");
    nameLabel_ = SelectionValue("NameLabel", box);
    ageLabel_ = SelectionValue("AgeLabel", box);
    // Kilograms and grams are separate fields that together give the weight; the readers combine
    // them as kg * 1000 + grams.
    kg_ = ArrowsOnlySpinBox("KgCSpinEdit", 0, 500, 1, 0, box);
    grams_ = ArrowsOnlySpinBox("GramCSpinEdit", 0, 900, 100, 0, box);
    seat_ = ArrowsOnlySpinBox("SeatCSpinEdit", 0, 999, 1, 0, box);
    // Both radio buttons have the box as parent, so Qt unchecks one when the other is checked.
    left_ = new QRadioButton("Left", box);
    left_->setObjectName("LeftRadioButton");
    right_ = new QRadioButton("Right", box);
    right_->setObjectName("RightRadioButton");
    auto* grid = new QGridLayout(box);
    grid->addWidget(NamedLabel("TestPersonNameLabel", "Name:", box), 0, 0);
    grid->addWidget(nameLabel_, 0, 1, 1, 4);
    grid->addWidget(NamedLabel("TestPersonAgeLabel", "Age:", box), 1, 0);
    grid->addWidget(ageLabel_, 1, 1, 1, 4);
    grid->addWidget(NamedLabel("TestPersonWeightLabel", "Weight:", box), 2, 0);
    grid->addWidget(kg_, 2, 1);
    grid->addWidget(NamedLabel("UnitLabel", "Kg", box), 2, 2);
    grid->addWidget(grams_, 2, 3);
    grid->addWidget(NamedLabel("Label12", "g", box), 2, 4);
    grid->addWidget(NamedLabel("TestPersonSeatHeightLabel", "Seat height:", box), 3, 0);
    grid->addWidget(seat_, 3, 1);
    grid->addWidget(NamedLabel("TestPersonStartFootLabel", "Start foot:", box), 4, 0);
    grid->addWidget(left_, 4, 1);
    grid->addWidget(right_, 4, 3, 1, 2);
    return box;
}

QWidget* TTesvalZorqProtocolSelectionForm::BuildConnectionBox() {
    auto* box = new QGroupBox("Connection to Tesval R50E", this);
    box->setObjectName("ConnectionGroupBox");
    status_ = SelectionValue("StatusLabel", box);
    status_->setText("- - -");
    ports_ = new QComboBox(box);
    ports_->setObjectName("COMComboBox");
    // The magnet, variable and inertia values come from the configuration; ShowPerson fills them
    // once and the port does not affect them.
    magnets_ = SelectionValue("MagnetLabel", box);
    variable_ = SelectionValue("VariableLabel", box);
    inertia_ = SelectionValue("InertiaLabel", box);
    auto* grid = new QGridLayout(box);
    AddNamedRow(grid, 0, "ConnectionStatusLabel", "Status:", status_, box);
    AddNamedRow(grid, 1, "ConnectionCommunicationPortLabel", "Port:", ports_, box);
    AddNamedRow(grid, 2, "ConnectionMagnetsLabel", "Magnets:", magnets_, box);
    AddNamedRow(grid, 3, "ConnectionSamplingLabel", "Sampling variable:", variable_, box);
    AddNamedRow(grid, 4, "ConnectionInertiaLabel", "Inertia:", inertia_, box);
    return box;
}

QWidget* TTesvalZorqProtocolSelectionForm::BuildProtocolBox() {
    auto* box = new QGroupBox("Protocol Selection", this);
    box->setObjectName("ProtocolSelectionGroupBox");
    list_ = new QTreeWidget(box);
    list_->setObjectName("ProtocolListView");
    list_->setColumnCount(2);
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // GetSelectedProtocol looks at the first selected row, which relies on there being one at
    // most.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setSectionsClickable(true);
    list_->setMinimumSize(300, 160);
    list_->setColumnWidth(0, 200);
    emptyList_ = new QLabel(box);
    emptyList_->setObjectName("EmptyListLabel");
    emptyList_->setWordWrap(true);
    startType_ = SelectionValue("StartTypeLabel", box);
    startType_->setWordWrap(true);
    bouts_ = SelectionValue("BoutsLabel", box);
    boutDuration_ = SelectionValue("BoutDurationLabel", box);
    brakes_ = SelectionValue("BrakesLabel", box);
    brakes_->setWordWrap(true);
    restTime_ = SelectionValue("RestTimeLabel", box);
    restPedaling_ = SelectionValue("RestPedalingLabel", box);
    add_ = NamedButton("AddBitBtn", "Create", box);
    edit_ = NamedButton("EditBitBtn", "Edit", box);
    delete_ = NamedButton("DeleteBitBtn", "Delete", box);
    // ProtocolListViewChange decides on both buttons once a row is selected, as they depend on the
    // protocol's creator.
    edit_->setEnabled(false);
    delete_->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(startType_, 0, 0, 1, 2);
    AddNamedRow(grid, 1, "NumberOfBoutsLabel", "Number of bouts:", bouts_, box);
    AddNamedRow(grid, 2, "BoutDurationTextLabel", "Bout duration [s]:", boutDuration_, box);
    // The caption stays at the top of a brake list that wraps.
    grid->setAlignment(AddNamedRow(grid, 3, "BrakeWeightsTextLabel", "Brake weights:", brakes_, box),
                       Qt::AlignTop);
    // Captions and values are kept together, so that both rest rows can be hidden as a whole when
    // a protocol has a single bout.
    restRows_ = {AddNamedRow(grid, 4, "RestTimeTextLabel", "Rest time [s]:", restTime_, box), restTime_,
                 AddNamedRow(grid, 5, "RestWithoutTextLabel", "Pedal during rest:", restPedaling_, box),
                 restPedaling_};
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(edit_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list_, 1);
    layout->addWidget(emptyList_);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    return box;
}

void TTesvalZorqProtocolSelectionForm::Translate() {
    setWindowTitle(SelectionText(TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "Caption")));
    // Controls are found by object name, so the Build methods have to run first, and a name
    // without a widget is passed over silently. The value labels are missing on purpose from this
    // list, as they hold data rather than captions.
    for (const char* name : {"TestSettingsLabel",
                             "SelectTestProtocolLabel",
                             "TestPersonGroupBox",
                             "TestPersonNameLabel",
                             "TestPersonAgeLabel",
                             "TestPersonWeightLabel",
                             "TestPersonSeatHeightLabel",
                             "TestPersonStartFootLabel",
                             "UnitLabel",
                             "LeftRadioButton",
                             "RightRadioButton",
                             "ConnectionGroupBox",
                             "ConnectionStatusLabel",
                             "ConnectionCommunicationPortLabel",
                             "ConnectionMagnetsLabel",
                             "ConnectionSamplingLabel",
                             "ConnectionInertiaLabel",
                             "NumberOfBoutsLabel",
                             "BoutDurationTextLabel",
                             "BrakeWeightsTextLabel",
                             "RestTimeTextLabel",
                             "RestWithoutTextLabel",
                             "AddBitBtn",
                             "EditBitBtn",
                             "DeleteBitBtn",
                             "ProtocolSelectionGroupBox",
                             "ContinueBitBtn",
                             "CloseBitBtn"})
        if (auto* widget = findChild<QWidget*>(name))
            TranslateControl("TesvalZorqProtocolSelectionForm", widget);
    list_->setHeaderLabels(
        {SelectionText(TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_Name")),
         SelectionText(TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_Tests"))});
    emptyList_->setText(
        SelectionText(TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_NoProtocols")));
}

// Fills the person and connection boxes from the person, the test settings and the configuration.
// It writes nothing back; ContinueBitBtnClick does that.
void TTesvalZorqProtocolSelectionForm::ShowPerson() {
    nameLabel_->setText(SelectionText(person_.FirstName + " " + person_.LastName));
    ageLabel_->setText(
        SelectionText(std::to_string(DateTime::AgeInYears(person_.DateOfBirth, DateTime::Today())) + " " +
                      TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_Years")));
    seat_->setValue(settings_.SeatHeight);
    (settings_.StartFoot != 0 ? right_ : left_)->setChecked(true);
    // Both the weight in the test settings and the person's own go in, and zorq_selection decides
    // what the two fields show.
    const bout_weight::KgAndGrams weight =
        zorq_selection::WeightFields(settings_.PersonWeight, person_.Weight);
    kg_->setValue(weight.kg);
    grams_->setValue(weight.grams);
    const int sampling = Settings::Instance().SamplingVariable;
    variable_->setText(SelectionText(zorq_selection::SamplingText(sampling)));
    magnets_->setText(QString::number(RunMagnetCount(sampling)));
    inertia_->setText(SelectionText(Format::Fixed(FlywheelInertia, 2)));
}

// Rebuilds all rows from the data manager while keeping the selection by ID, so an edited protocol
// stays selected even if its name or place has changed.
void TTesvalZorqProtocolSelectionForm::FillProtocolList() {
    // The ID has to be read before clear() deletes the rows. 0 stands for no selection, as after a
    // deletion, when the selected row's ID is no longer found.
    const int selected = GetSelectedProtocol() ? GetSelectedProtocol()->ID : 0;
    list_->clear();
    for (const CIxoTesvalZorqProtocol& protocol : data_.ZorqProtocols()) {
        auto* row = new ZorqProtocolRow(list_, protocol, data_.CountZorqTestsOfProtocol(protocol));
        if (protocol.ID == selected) row->setSelected(true);
    }
    emptyList_->setVisible(list_->topLevelItemCount() == 0);
    // New rows arrive in the data manager's order, so the chosen order is applied again.
    SortList();
    // Called directly, because the details must be redrawn even when the same protocol is selected
    // again with changed values, or when none is left.
    ProtocolListViewChange();
}

void TTesvalZorqProtocolSelectionForm::FillPortList() {
    ports_->clear();
    for (const SerialPortInfo& port : portLister_.List()) ports_->addItem(SelectionText(port.name));
    // The result is -1 if the configured port is not present now; the first port in the list is
    // then used.
    const int configured = ports_->findText(SelectionText(Settings::Instance().GetComPortName()));
    if (configured >= 0)
        ports_->setCurrentIndex(configured);
    else if (ports_->count() > 0)
        ports_->setCurrentIndex(0);
    // The box is not connected to its handler yet, so the test port has to be opened by hand.
    // Without ports the user gets a message and no probe is made.
    if (ports_->count() > 0)
        OpenTestPort();
    else
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_NoComPorts"));
}

// Replaces the connection probe with one for the port shown in the box. It runs once while the
// window is built and then on every change of the box.
void TTesvalZorqProtocolSelectionForm::OpenTestPort() {
    portTimer_->Pause();
    // With nothing chosen the timer stays paused and the configured port is left alone.
    if (ports_->currentIndex() < 0) return;
    // The old probe goes before the new one is made, so two never exist at the same time.
    probe_.reset();
    // The port is stored first because the new probe is not given one: its only argument is the
    // sampling variable.
    StorePort();
    // Clears the previous port's status, which would otherwise stand until the next tick.
    status_->setText("- - -");
    probe_ = std::make_unique<ZorqPortProbe>(Settings::Instance().SamplingVariable);
    portTimer_->Resume();
}

void TTesvalZorqProtocolSelectionForm::COMComboBoxChange() { OpenTestPort(); }

void TTesvalZorqProtocolSelectionForm::PortTimerTimer() {
    // Without a probe the label keeps its last text.
    if (probe_) status_->setText(SelectionText(probe_->TakeStatus()));
}

void TTesvalZorqProtocolSelectionForm::StorePort() {
    // Without a port the configured one stays.
    const int number = PortRegistry::PortNumber(ports_->currentText().toStdString());
    if (number > 0) Settings::Instance().SetComPort(number);
}

// Finds the protocol by the ID in the selected row, not by row position, since sorting changes the
// positions. The result is null without a selection or when the ID is gone. It points to an object
// the caller does not own, so each handler asks again instead of keeping it.
CIxoTesvalZorqProtocol* TTesvalZorqProtocolSelectionForm::GetSelectedProtocol() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const int id = static_cast<ZorqProtocolRow*>(selected.front())->Id();
    for (CIxoTesvalZorqProtocol& protocol : data_.ZorqProtocols())
        if (protocol.ID == id) return &protocol;
    return nullptr;
}

// Brings the details and the buttons in line with the selection. Other methods call it directly
// too, so it must work at any time, also with an empty list.
void TTesvalZorqProtocolSelectionForm::ProtocolListViewChange() {
    const CIxoTesvalZorqProtocol* protocol = GetSelectedProtocol();
    // Without a protocol the details go back to dashes, and every button that needs one is
    // switched off.
    if (!protocol) {
        startType_->clear();
        for (QLabel* label : {restPedaling_, restTime_, boutDuration_, bouts_, brakes_}) label->setText("-");
        edit_->setEnabled(false);
        delete_->setEnabled(false);
        continue_->setEnabled(false);
        return;
    }
    // A reserved protocol can still be run, so Continue is enabled below without regard to the
    // creator.
    const bool reserved = protocol->Creator == kReservedProtocolCreator;
    edit_->setEnabled(!reserved);
    delete_->setEnabled(!reserved);
    continue_->setEnabled(true);
    // Rest lies between bouts, so the two rest rows appear from the second bout on.
    for (QWidget* widget : restRows_) widget->setVisible(protocol->BrakeWeights.size() > 1);
    const zorq_run_display::StartTypeTexts texts{
        TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_FullyManual"),
        TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_ManuallyDrop"),
        TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_FullyAutomatic"),
        TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_InitiallyDown")};
    const std::string startType =
        zorq_run_display::StartTypeText(protocol->StartType, protocol->RPMForAutoStart, texts);
    if (protocol->StartType >= 0 && protocol->StartType <= 3) startType_->setText(SelectionText(startType));
    // Any rest type other than 0 counts as pedalling during the rest.
    restPedaling_->setText(SelectionText(
        protocol->RestType != 0 ? TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_True")
                                : TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_False")));
    restTime_->setText(QString::number(protocol->RestTime));
    boutDuration_->setText(QString::number(protocol->WorkTime));
    bouts_->setText(QString::number(protocol->BrakeWeights.size()));
    // Joins the two fields in whole grams before turning them into kg: 72 kg and 500 g make 72500,
    // which gives 72.5.
    const double personKg = (kg_->value() * 1000 + grams_->value()) * 0.001;
    brakes_->setText(SelectionText(zorq_selection::BrakesText(*protocol, personKg)));
}

// A click on the current sort column reverses the order, and a click on the other one starts
// ascending. Two clicks on the counts and one on the names give ascending counts, descending
// counts, then ascending names.
void TTesvalZorqProtocolSelectionForm::ProtocolListViewColumnClick(int column) {
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = false;
    }
    SortList();
}

void TTesvalZorqProtocolSelectionForm::SortList() {
    // The order is applied once per call, so rows added later stay unsorted until SortList runs
    // again.
    list_->sortItems(sortColumn_, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TTesvalZorqProtocolSelectionForm::AddBitBtnClick() {
    editor_(this, nullptr);
    // Reloads even if the editor was cancelled. The protocol selected before stays selected; a new
    // one has to be picked by the user.
    FillProtocolList();
}

void TTesvalZorqProtocolSelectionForm::EditBitBtnClick() {
    const CIxoTesvalZorqProtocol* protocol = GetSelectedProtocol();
    if (!protocol) return;
    // The editor may change the stored protocols, so the pointer is not used after this call.
    editor_(this, protocol);
    FillProtocolList();
}

void TTesvalZorqProtocolSelectionForm::DeleteBitBtnClick() {
    CIxoTesvalZorqProtocol* protocol = GetSelectedProtocol();
    if (!protocol) return;
    // Tests refer to their protocol, so one that has tests is kept and the user is told why, with
    // its name.
    if (data_.CountZorqTestsOfProtocol(*protocol) > 0) {
        UserPrompts::Instance().ShowMessage(
            FormatText(TextCtrl::Instance().GetText("TesvalZorqProtocolSelectionForm", "_ProtocolHasTests"),
                       {protocol->Name}));
        return;
    }
    data_.DeleteZorqProtocol(protocol);
    // The pointer is not used after the deletion. The old row's ID no longer finds a protocol, so
    // the refill selects nothing and the details fall back to dashes.
    FillProtocolList();
}

// Stores the port, the test settings and, if needed, the person's weight, then closes the window
// as accepted. The selected row is left in place, so GetSelectedProtocol still answers for the
// caller.
void TTesvalZorqProtocolSelectionForm::ContinueBitBtnClick() {
    // Stops the status readings first, as the probe is dropped further down.
    portTimer_->Pause();
    StorePort();
    const bout_weight::KgAndGrams fields{kg_->value(), grams_->value()};
    settings_.SetSeatHeight(seat_->value());
    // 0 is the left foot and 1 the right, matching how ShowPerson reads the value back.
    settings_.SetStartFoot(left_->isChecked() ? 0 : 1);
    // The old settings weight is passed in before it is replaced, together with the fields and the
    // person's weight.
    settings_.SetPersonWeight(zorq_selection::SettingsWeight(fields, settings_.PersonWeight, person_.Weight));
    // Settings that were loaded or already added are updated; otherwise they are added, and
    // settingsFound_ records whether that worked.
    if (settingsFound_)
        data_.UpdateZorqTestSettings(settings_);
    else
        settingsFound_ = data_.AddZorqTestSettings(&settings_);
    // Has to come after SetPersonWeight, because it compares the person's weight with the new
    // settings weight.
    if (zorq_selection::PersonWeightChanges(person_.Weight, settings_.PersonWeight)) {
        // The person's weight is stored in grams: 72 kg and 500 g become 72500.
        person_.SetWeight(fields.kg * 1000 + fields.grams);
        data_.UpdatePerson(&person_);
    }
    // The probe is gone before accept(), so the caller does not continue with a connection test
    // still alive.
    probe_.reset();
    accept();
}

void TTesvalZorqProtocolSelectionForm::CloseBitBtnClick() {
    // With the selection cleared, GetSelectedProtocol returns null after Close.
    list_->clearSelection();
    // Nothing typed into the person's fields is stored on this path, but a port chosen in the box
    // was already put into the settings by OpenTestPort and stays there.
    portTimer_->Pause();
    probe_.reset();
    reject();
}
