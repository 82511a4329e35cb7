/*
 * Runs the settings dialog of a multi-ergometer test. The constructor builds the controls,
 * translates them, lists the serial ports and then loads the stored options, in that order. A
 * click on a kind button greys out the options that kind lacks and starts a timer that slides the
 * manual mode box open or shut. OK copies the ticked ports into the chosen lists, which Shown()
 * later returns together with the state of the controls. Both ways out pass through done(), which
 * writes the options back to the settings once.
 */
#include "multi/ui/MultiSettingsForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "device/PortRegistry.h"
#include "exercise/frame/ui/RadioGroup.h"

namespace {

// Pixels per timer tick. The box of 125 takes 25 steps to open, about a quarter of a second at the
// 10 ms interval.
constexpr int kSlideStep = 5;
constexpr int kDeviceRole = Qt::UserRole;

QString FormText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// LoadOptions comes last because it sets the dialog height from the minimum size, which depends on
// the translated texts. Each later step uses controls that Build creates.
TMultiSettingsForm::TMultiSettingsForm(SerialPortLister& ports, QWidget* parent)
    : QDialog(parent), ports_(ports) {
    setObjectName("MultiSettingsForm");
    // With CustomizeWindowHint only the hints named here apply, so the title bar gets no close
    // button; Escape still rejects the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Build();
    TranslateTexts();
    ManuallyRefreshClick();
    SlideTimer.setInterval(10);
    connect(&SlideTimer, &QTimer::timeout, this, Guarded(this, &TMultiSettingsForm::SlideTimerTimer));
    LoadOptions();
}

void TMultiSettingsForm::Build() {
    setMinimumWidth(415);
    auto* outer = new QVBoxLayout(this);

    ProtocolGroupBox = new QGroupBox("Protocol", this);
    ProtocolGroupBox->setObjectName("ProtocolGroupBox");
    auto* kinds = new QHBoxLayout(ProtocolGroupBox);
    struct KindDesign {
        const char* name;
        const char* text;
        const char* icon;
    };
    // The position in this table is the kind's number everywhere else: the index into KindButtons,
    // the stored MultiProtocol and the value cast to MultiTestKind. Reordering the entries would
    // change the meaning of stored settings. The first text is spelled in UTF-8 bytes, hence
    // fromUtf8 below.
    static constexpr KindDesign kKinds[] = {{"AstrandSpeedButton", "\xC3\x85strand", "test_2"},
                                            {"WHOSpeedButton", "WHO", "test_3"},
                                            {"YMCASpeedButton", "YMCA", "test_4"},
                                            {"ManualSpeedButton", "Manual", "test_6"},
                                            {"IncrementalSpeedButton", "Incremental", "test_5"}};
    for (int k = 0; k < 5; ++k) {
        auto* button = new QToolButton(ProtocolGroupBox);
        button->setObjectName(kKinds[k].name);
        button->setText(QString::fromUtf8(kKinds[k].text));
        button->setIcon(QIcon(QString(":/icons/%1.png").arg(kKinds[k].icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        // Buttons under one parent exclude each other, so once one is down a click can move the
        // choice but not clear it. None is down until LoadOptions or the user picks one.
        button->setAutoExclusive(true);
        button->setAutoRaise(true);
        button->setMinimumSize(80, 57);
        kinds->addWidget(button);
        // clicked is not emitted by setChecked, so loading the stored kind does not start the
        // slide.
        connect(button, &QToolButton::clicked, this, Guarded([this, k] { SpeedButtonClick(k); }));
        KindButtons[static_cast<size_t>(k)] = button;
    }
    outer->addWidget(ProtocolGroupBox);

    TestSettingsGroupBox = new QGroupBox("Test Settings", this);
    TestSettingsGroupBox->setObjectName("TestSettingsGroupBox");
    auto* options = new QGridLayout(TestSettingsGroupBox);
    auto* delayLabel = new QLabel("Start Delay [s]:", TestSettingsGroupBox);
    delayLabel->setObjectName("StartDelayLabel");
    DelayUpDown = new QSpinBox(TestSettingsGroupBox);
    DelayUpDown->setObjectName("DelayUpDown");
    // The spin box clamps what LoadOptions puts in: a stored delay of 0 shows as 1 and one of 200
    // as 120, and closing the dialog stores the clamped value.
    DelayUpDown->setRange(1, 120);
    DelayUpDown->setValue(5);
    options->addWidget(delayLabel, 0, 0);
    options->addWidget(DelayUpDown, 0, 1, Qt::AlignLeft);
    ViewCheckBox = new QCheckBox("Separate window for each ergometer", TestSettingsGroupBox);
    ViewCheckBox->setObjectName("ViewCheckBox");
    CooldownCheckBox = new QCheckBox("1 minute cool down", TestSettingsGroupBox);
    CooldownCheckBox->setObjectName("CooldownCheckBox");
    BorgCheckBox = new QCheckBox("Borg's Index", TestSettingsGroupBox);
    BorgCheckBox->setObjectName("BorgCheckBox");
    options->addWidget(ViewCheckBox, 1, 0, 1, 2);
    options->addWidget(CooldownCheckBox, 2, 0, 1, 2);
    options->addWidget(BorgCheckBox, 3, 0, 1, 2);
    // Carries the stored metronome speed through the dialog, unseen.
    UpDown = new QSpinBox(TestSettingsGroupBox);
    UpDown->setObjectName("UpDown");
    // The same clamping applies to the hidden value: a stored 20 becomes 30 and is written back as
    // 30.
    UpDown->setRange(30, 120);
    UpDown->setSingleStep(5);
    UpDown->setValue(50);
    UpDown->hide();
    outer->addWidget(TestSettingsGroupBox);

    // The order of the items is the manual mode number that Shown() returns, so the translated
    // list in TranslateTexts must keep it.
    ModeRadioGroup = new RadioGroup(
        "ModeRadioGroup", "Manual Mode",
        {"Power(W)", "Power(kpm/min)", "Force(N)", "VO2(l/min)", "VO2(ml/kg/min)", "Heart Trainer(bpm)"},
        this);
    // Starts shut, matching the closed dialog height; LoadOptions opens it if the stored kind is
    // Manual.
    SetModeBox(0, false);
    outer->addWidget(ModeRadioGroup);

    ErgometersGroupBox = new QGroupBox("Connected Ergometers", this);
    ErgometersGroupBox->setObjectName("ErgometersGroupBox");
    auto* list = new QVBoxLayout(ErgometersGroupBox);
    SerialDrawTree = new QTreeWidget(ErgometersGroupBox);
    SerialDrawTree->setObjectName("SerialDrawTree");
    SerialDrawTree->setColumnCount(2);
    SerialDrawTree->setHeaderLabels({"Port", "Version"});
    SerialDrawTree->setRootIsDecorated(false);
    SerialDrawTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    SerialDrawTree->setColumnWidth(0, 100);
    QFont bold = SerialDrawTree->header()->font();
    bold.setBold(true);
    SerialDrawTree->header()->setFont(bold);
    SerialDrawTree->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    SerialDrawTree->setMinimumHeight(100);
    list->addWidget(SerialDrawTree, 1);
    outer->addWidget(ErgometersGroupBox, 1);

    auto* buttons = new QHBoxLayout;
    ManuallyRefresh = new QPushButton("Manually Refresh", this);
    ManuallyRefresh->setObjectName("ManuallyRefresh");
    OkBitBtn = new QPushButton("OK", this);
    OkBitBtn->setObjectName("OkBitBtn");
    // Stays disabled until a refresh finds at least one port.
    OkBitBtn->setEnabled(false);
    OkBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton("Cancel", this);
    CancelBitBtn->setObjectName("CancelBitBtn");
    buttons->addWidget(ManuallyRefresh);
    buttons->addStretch(1);
    buttons->addWidget(OkBitBtn);
    buttons->addWidget(CancelBitBtn);
    outer->addLayout(buttons);
    connect(ManuallyRefresh, &QPushButton::clicked, this,
            Guarded(this, &TMultiSettingsForm::ManuallyRefreshClick));
    connect(OkBitBtn, &QPushButton::clicked, this, Guarded(this, &TMultiSettingsForm::OkBitBtnClick));
    connect(CancelBitBtn, &QPushButton::clicked, this, Guarded(this, &TMultiSettingsForm::CancelBitBtnClick));
}

void TMultiSettingsForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    setWindowTitle(FormText(t.GetText("MultiSettingsForm", "Caption")));
    // The delay label has no member of its own and is found by the object name given in Build, so
    // the two names must stay equal.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ProtocolGroupBox, KindButtons[0], KindButtons[1], KindButtons[2], KindButtons[3], KindButtons[4],
             TestSettingsGroupBox, findChild<QWidget*>("StartDelayLabel"), ViewCheckBox, CooldownCheckBox,
             BorgCheckBox, ErgometersGroupBox, ManuallyRefresh, OkBitBtn, CancelBitBtn, ModeRadioGroup})
        TranslateControl("MultiSettingsForm", control);
    SerialDrawTree->setHeaderLabels({FormText(t.GetText("MultiSettingsForm", "_HeaderPort")),
                                     FormText(t.GetText("MultiSettingsForm", "_HeaderVersion"))});
    ModeRadioGroup->SetItems({FormText(t.GetText("MultiSettingsForm", "ModeRadioGroup0")),
                              FormText(t.GetText("MultiSettingsForm", "ModeRadioGroup1")),
                              FormText(t.GetText("MultiSettingsForm", "ModeRadioGroup2")),
                              FormText(t.GetText("MultiSettingsForm", "ModeRadioGroup3")),
                              FormText(t.GetText("MultiSettingsForm", "ModeRadioGroup4")),
                              FormText(t.GetText("MultiSettingsForm", "ModeRadioGroup5"))});
    // The manual mode is not among the stored options, so each new dialog starts on the first one.
    ModeRadioGroup->SetItemIndex(0);
}

void TMultiSettingsForm::LoadOptions() {
    const Settings& s = Settings::Instance();
    const int kind = s.MultiProtocol;
    // A stored kind outside 0 to 4 leaves all the buttons up and both check boxes enabled;
    // KindIndex() then gives -1.
    if (kind >= 0 && kind < 5) {
        KindButtons[static_cast<size_t>(kind)]->setChecked(true);
        // Cool-down is offered for kinds 0 to 2 only, and Borg for all but Manual (3).
        // SpeedButtonClick applies the same rules and must be kept in step.
        CooldownCheckBox->setEnabled(kind < 3);
        BorgCheckBox->setEnabled(kind != 3);
    }
    // The dialog opens straight at its final size here; the slide is only for later clicks.
    if (kind == 3) {
        SetModeBox(kModeBoxHeight, true);
        SetDialogHeight(kOpenHeight);
    } else {
        SetModeBox(0, false);
        SetDialogHeight(kClosedHeight);
    }
    CooldownCheckBox->setChecked(s.MultiCooldown);
    BorgCheckBox->setChecked(s.MultiBorg);
    UpDown->setValue(s.MultiMetronom);
    ViewCheckBox->setChecked(s.MultiView);
    DelayUpDown->setValue(s.MultiStartDelay);
}

int TMultiSettingsForm::KindIndex() const {
    for (int k = 0; k < 5; ++k)
        if (KindButtons[static_cast<size_t>(k)]->isChecked()) return k;
    return -1;
}

// isHidden() reflects the box's own flag, so the answer is right even while the dialog itself is
// not on screen, when isVisible() would be false.
bool TMultiSettingsForm::ModeBoxShown() const { return !ModeRadioGroup->isHidden(); }

// The slide reads its progress back from modeBox_, not from the widget, whose real height the
// layout decides.
void TMultiSettingsForm::SetModeBox(int height, bool shown) {
    // While it slides the box is cut to its share; open, it may grow to what
    // its items need at a large font.
    modeBox_ = height;
    ModeRadioGroup->setMaximumHeight(height >= kModeBoxHeight ? QWIDGETSIZE_MAX : height);
    ModeRadioGroup->setVisible(shown);
}

// dialogHeight_ keeps the height asked for, not the one reached. If the controls need 500, a
// request for 475 shows 500 but still counts as 475, so the slide's steps add up the same at every
// font size.
void TMultiSettingsForm::SetDialogHeight(int height) {
    // The layout keeps the dialog at least as high as its controls need at a
    // large font; the designed height is what it is given beyond that.
    dialogHeight_ = height;
    resize(width(), std::max(height, minimumSizeHint().height()));
}

// Only the enabled state changes; the ticks stay, so switching to Manual and back shows the
// earlier choices again.
void TMultiSettingsForm::SpeedButtonClick(int kind) {
    switch (kind) {
        case 3:
            CooldownCheckBox->setEnabled(false);
            BorgCheckBox->setEnabled(false);
            expanding_ = true;
            break;
        case 4:
            CooldownCheckBox->setEnabled(false);
            BorgCheckBox->setEnabled(true);
            expanding_ = false;
            break;
        default:
            CooldownCheckBox->setEnabled(true);
            BorgCheckBox->setEnabled(true);
            expanding_ = false;
    }
    // Starting a running timer just restarts its interval. A click in mid-slide therefore turns
    // the movement round from the current height, and a click that needs no movement ends after
    // one tick.
    SlideTimer.start();
}

// Moves the box and the dialog one step in the direction of expanding_. Both change by the same
// amount, so the controls below the box travel with it.
void TMultiSettingsForm::SlideTimerTimer() {
    const int box = modeBox_;
    if (expanding_) {
        // Opening from 0 and 470, 25 ticks bring the box to 125 and the dialog to 595; the next
        // tick lands here, sets the dialog to its full 616 and stops.
        if (box > kModeBoxHeight - 1) {
            SetModeBox(kModeBoxHeight, true);
            SetDialogHeight(kOpenHeight);
            SlideTimer.stop();
        } else {
            SetModeBox(box + kSlideStep, true);
            SetDialogHeight(dialogHeight_ + kSlideStep);
        }
    } else if (box <= 10) {
        // Closing from 125 and 616, 23 ticks bring the box to 10 and the dialog to 501. This tick
        // then hides the box and sets 470 exactly, so no remainder builds up over repeated slides.
        SetModeBox(0, false);
        SetDialogHeight(kClosedHeight);
        SlideTimer.stop();
    } else {
        SetModeBox(box - kSlideStep, true);
        SetDialogHeight(dialogHeight_ - kSlideStep);
    }
}

// Rebuilds the list from scratch, so ticks the user had removed come back. The constructor calls
// it too, to fill the first list.
void TMultiSettingsForm::ManuallyRefreshClick() {
    SerialDrawTree->clear();
    std::vector<SerialPortInfo> found = ports_.List();
    // Sorts by port number, not by name, which would put COM10 before COM2. Ports with equal
    // numbers keep the order in which they were listed.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    QTreeWidgetItem* last = nullptr;
    for (const SerialPortInfo& port : found) {
        // A path P with the friendly name N reads "P (N)"; without a friendly name the path stands
        // alone.
        const std::string device =
            port.friendlyName.empty() ? port.path : port.path + " (" + port.friendlyName + ")";
        auto* row = new QTreeWidgetItem(SerialDrawTree,
                                        {QString::fromStdString(port.name), QString::fromStdString(device)});
        row->setTextAlignment(1, Qt::AlignCenter);
        // The same text is kept as data on column 0, so OK reads the device from there and not
        // from the displayed version column.
        row->setData(0, kDeviceRole, QString::fromStdString(device));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Ports start ticked, so pressing OK straight away takes all of them.
        row->setCheckState(0, Qt::Checked);
        last = row;
    }
    if (last) {
        SerialDrawTree->setCurrentItem(last);
        OkBitBtn->setEnabled(true);
    }
}

void TMultiSettingsForm::OkBitBtnClick() {
    // Both lists are filled in the same pass, so entry i of one belongs to entry i of the other.
    // With no row ticked the dialog is still accepted and both stay empty.
    chosenPorts_.clear();
    chosenDevices_.clear();
    for (int i = 0; i < SerialDrawTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = SerialDrawTree->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked) continue;
        chosenPorts_.push_back(row->text(0).toStdString());
        chosenDevices_.push_back(row->data(0, kDeviceRole).toString().toStdString());
    }
    accept();
}

// The ports come from the lists OK filled and are empty before that, while the other fields are
// read from the controls at the time of the call.
MultiChoice TMultiSettingsForm::Shown() const {
    MultiChoice choice;
    choice.ports = chosenPorts_;
    choice.devices = chosenDevices_;
    const int kind = KindIndex();
    choice.kind = kind < 0 ? MultiTestKind::Astrand : static_cast<MultiTestKind>(kind);
    choice.cooldown = CooldownCheckBox->isChecked();
    choice.borg = BorgCheckBox->isChecked();
    choice.metronome = UpDown->value();
    // A negative index, meaning no item chosen, becomes 0, the first mode.
    choice.manualMode = std::max(ModeRadioGroup->ItemIndex(), 0);
    choice.separateWindows = ViewCheckBox->isChecked();
    return choice;
}

// QDialog's accept() and reject() both end here, which makes it the one place to store the
// options. They are stored before the base class closes the dialog, so whoever waits for the
// result finds the settings up to date.
void TMultiSettingsForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TMultiSettingsForm::FormClose() {
    // Stores once per dialog, even if done() is called again.
    if (closed_) return;
    closed_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Settings& s = Settings::Instance();
    // With no button down the stored kind is left as it was, so -1 never reaches the settings.
    if (KindIndex() >= 0) s.MultiProtocol = KindIndex();
    s.MultiCooldown = CooldownCheckBox->isChecked();
    s.MultiBorg = BorgCheckBox->isChecked();
    s.MultiMetronom = UpDown->value();
    s.MultiView = ViewCheckBox->isChecked();
    s.MultiStartDelay = DelayUpDown->value();
    // Takes the values just assigned, so it has to follow them all.
    s.StoreMultiSettings();
    QApplication::restoreOverrideCursor();
}
