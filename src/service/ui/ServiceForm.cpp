/*
 * Builds the service tool's main window and scans the serial ports for ergometers, first from the
 * constructor and again whenever Search is pressed. A scan makes each port current in
 * ServiceSettings in turn, probes it through TesvalFactory and sorts the answers into ergometers
 * to list, devices in a special mode and an unsupported model. The current port is what ties the
 * window to its dialogs: the scan, the device box and the Digital Control row all set it, while a
 * dialog itself is handed only its parent. The panels must exist before Create runs, because it
 * changes their widgets and starts the first scan.
 */
#include "service/ui/ServiceForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "service/PortNames.h"
#include "service/PortNotices.h"
#include "service/ServiceSettings.h"
#include "service/TesvalFactory.h"
#include "service/ui/AboutBoxForm.h"
#include "service/ui/ServiceBranding.h"
#include "service/ui/ServicePictures.h"
#include "service/ui/ServiceUiServices.h"
#include "service/ui/TesvalConnectionForm.h"

namespace {

// Ports up to this number are probed whether or not the machine lists them.
constexpr int kLastPort = 64;
// Height of the window with its frame; Create takes the frame off before resizing.
constexpr int kPrinterOuterHeight = 485;

// One row of the main panel: `name` becomes the button's object name, `caption` its label, `text`
// the explanation beside it and `dialog` what a click runs. The order in kRows is the order on
// screen.
struct Row {
    const char* name;
    const char* caption;
    const char* text;
    ServiceDialog dialog;
};

// The double blanks belong to the texts.
const Row kRows[] = {
    {"PotSpeedButton", "Potentiometer",
     "If any service regarding the pendulum has been done, the correct potentiometer position can be checked here.",
     ServiceDialog::Potentiometer},
    {"CalibSpeedButton", "Calibration",
     "Calibrate the potentiometer. After adjusting the potentiometer or setting the Service Setup to default, a "
     "calibration has to be done.",
     ServiceDialog::Calibration},
    {"ServiceSpeedButton", "Service Setup",
     "Adjust some of the environment variables. Such as pedal ref,  pedal min, pulse and metronome sounds and led "
     "lights.",
     ServiceDialog::ServiceSetup},
    {"AnalogSpeedButton", "Analog Control",
     "If the optional analogue input connector is fitted, the servo can be  controlled using an analogue voltage "
     "from an external device.",
     ServiceDialog::AnalogControl},
    {"ECGSpeedButton", "Digital Control",
     "Select the desired connection mode: PC/Terminal, Siemens MegaCart, Diverse EKG or other devices.",
     ServiceDialog::DigitalControl},
    {"ServoSpeedButton", "Servo",
     "The ergometer brake is controlled by a servo system. The servo system  can be set to various modes that "
     "will use different reference units.",
     ServiceDialog::Servo},
    {"PrinterSpeedButton", "Printer", "Adjust feed settings and page settings.", ServiceDialog::Printer},
    {"MotorSpeedButton", "Motor", "Adjust motor current limit. Forward, backward or stop.", ServiceDialog::Motor},
};

// COM1 to COM64, and the ports above them that stand on the machine now: an
// adapter the machine's list numbered past 64 is searched as well.
std::vector<int> SearchedPorts() {
    // With COM3 and COM70 present the result is 1 to 64 followed by 70. COM3 is not added again,
    // so it is not probed twice.
    std::vector<int> ports;
    for (int port = 1; port <= kLastPort; ++port) ports.push_back(port);
    for (const auto& entry : PortNames().Scan())
        if (entry.first > kLastPort) ports.push_back(entry.first);
    return ports;
}

// Each port brings its own trailing blank, so ports 3 and 5 give "Found devices at COM3 COM5 ."
// with a blank before the full stop.
QString CandidateQuestion(const std::vector<int>& candidates) {
    QString text = candidates.size() == 1 ? "Found device at " : "Found devices at ";
    for (int port : candidates) text += QString("COM%1 ").arg(port);
    return text + ".\n\nIf the ergometer is connected to the PC, then it might be in a special control mode.\n\n"
                  "Select 'OK' to set the ergometer to a different control mode.";
}

// Counts the window as busy for the lifetime of the guard.
class BusyGuard {
public:
    // A count and not a flag, because SearchPorts can call itself: the end of the inner guard
    // takes busy_ from 2 to 1, and the window stays busy until the outer one ends. The destructor
    // also runs on an early return or an exception, so the count cannot stay raised.
    explicit BusyGuard(int& busy) : busy_(busy) { ++busy_; }
    ~BusyGuard() { --busy_; }
    // A copy would count down a second time for a single count up.
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    // Refers to the caller's counter, which must outlive the guard.
    int& busy_;
};

// An explanation beside a button. Its minimum height is what it needs at its
// narrowest, so the window never gets smaller than its wrapped text.
class RowText : public QLabel {
public:
    RowText(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setWordWrap(true);
        setMinimumWidth(kMinimumWidth);
    }
    // A wider label needs no more lines than one of 330 pixels, so this height is enough at every
    // width the label can take.
    QSize minimumSizeHint() const override { return {kMinimumWidth, heightForWidth(kMinimumWidth)}; }

private:
    static constexpr int kMinimumWidth = 330;
};

// The window's client area: never smaller than its layout needs, nor than 481 x 382.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    // expandedTo picks the larger value for width and height separately: a layout minimum of 400 x
    // 500 gives 481 x 500.
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(QSize(481, 382)); }
};

// A picture that opens a web page when clicked.
class LinkPicture : public QLabel {
public:
    // `onClick` must hold a function: it is called without a test, and an empty std::function
    // throws when called.
    LinkPicture(std::function<void()> onClick, QWidget* parent) : QLabel(parent), onClick_(std::move(onClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        onClick_();
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

ServiceForm::ServiceForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
    setObjectName("ServiceForm");
    setWindowTitle("Tesval R30E/R60E Service Program");
    // setWindowFlags replaces the whole set, so each wanted part of the title bar is named. No
    // minimise or maximise button is among them.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* central = new ClientArea(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildTopPanel());
    // The stretch of 1 gives spare height to the main panel; the top panel keeps its own.
    layout->addWidget(BuildMainPanel(), 1);
    setCentralWidget(central);
    BuildMenu();
    // Must stay last: it uses the printer row, the transfer picture and the device box, and it
    // returns only after the first scan and its messages are done.
    Create(arguments);
}

// The widgets behind the member pointers are children of the window, and Qt deletes them with it.
ServiceForm::~ServiceForm() = default;

QWidget* ServiceForm::BuildTopPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("TopPanel");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setMinimumHeight(41);
    auto* label = new QLabel("Device:", panel);
    comComboBox_ = new QComboBox(panel);
    comComboBox_->setObjectName("ComComboBox");
    comComboBox_->setEditable(false);
    comComboBox_->setMinimumContentsLength(22);
    // The width follows the 22 characters set above and not the entries, so the box keeps its size
    // when a search fills or empties it.
    comComboBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(comComboBox_);
    // `activated` is sent only when the user picks an entry, not on clear, addItem or
    // setCurrentIndex. SearchPorts can therefore refill the box without this handler changing the
    // current port in the middle of a scan.
    connect(comComboBox_, &QComboBox::activated, this, [this] { ComComboBoxChange(); });
    auto* search = new QPushButton("Search", panel);
    search->setObjectName("SearchSpeedButton");
    connect(search, &QPushButton::clicked, this, [this] { SearchPorts(); });

    auto* image1 = new QLabel(panel);
    image1->setObjectName("Image1");
    image1->setPixmap(ServicePicture("Image1"));
    // Stays without a picture here; Create sets it.
    blueTransferImage_ = new QLabel(panel);
    blueTransferImage_->setObjectName("BlueTransferImage");
    auto* tesvalImage = new LinkPicture([this] { TesvalImageClick(); }, panel);
    tesvalImage->setObjectName("TesvalImage");
    tesvalImage->setPixmap(ServicePicture("TesvalImage"));
    tesvalImage->setCursor(Qt::PointingHandCursor);
    tesvalImage->setToolTip(branding::kMakerHint);

    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 1, 4, 1);
    row->addWidget(label);
    row->addWidget(comComboBox_);
    row->addWidget(search);
    row->addStretch(1);
    row->addWidget(image1);
    row->addWidget(blueTransferImage_);
    row->addWidget(tesvalImage);
    return panel;
}

// Turns kRows into a two-column grid, with a separator line before each row but the first. `line`
// is the next free grid row: the first entry lands on 0, its successor on 2 with the separator on
// 1, and the eighth on 14.
QWidget* ServiceForm::BuildMainPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("MainPanel");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (const Row& row : kRows) {
        auto* button = new QPushButton(row.caption, panel);
        button->setObjectName(row.name);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        button->setMinimumWidth(105);
        auto* text = new RowText(row.text, panel);
        text->setBuddy(button);
        const ServiceDialog dialog = row.dialog;
        // Digital Control has a handler of its own, since accepting that dialog makes the device
        // list out of date. The other rows only open their dialog.
        if (dialog == ServiceDialog::DigitalControl)
            connect(button, &QPushButton::clicked, this, [this] { ECGSpeedButtonClick(); });
        else
            connect(button, &QPushButton::clicked, this, [this, dialog] { OpenDialog(dialog); });

        // Stays null for the first row, hence the tests further down.
        QFrame* bevel = nullptr;
        if (line > 0) {
            bevel = new QFrame(panel);
            bevel->setFrameShape(QFrame::HLine);
            bevel->setFrameShadow(QFrame::Sunken);
            grid->addWidget(bevel, line++, 0, 1, 2);
        }
        grid->addWidget(button, line, 0, Qt::AlignVCenter);
        grid->addWidget(text, line++, 1);

        if (dialog == ServiceDialog::Printer) {
            text->setObjectName("PrinterStaticText");
            // Kept so that Create can show the row and PrinterRowShown can ask about it.
            printerButton_ = button;
            printerText_ = text;
        }
        // The printer row shows only with the command-line switch; the motor row lies
        // beyond the window and is reached through the Action menu.
        if (dialog == ServiceDialog::Printer || dialog == ServiceDialog::Motor) {
            button->setVisible(false);
            text->setVisible(false);
            if (bevel) bevel->setVisible(false);
            // Create finds the separator by this name and uses the result without a test, so the
            // printer row must not become the first entry of kRows.
            if (bevel && dialog == ServiceDialog::Printer) bevel->setObjectName("PrinterBevel");
        }
    }
    // The empty grid row after the last entry takes all spare height and keeps the rows together
    // at the top.
    grid->setRowStretch(line, 1);
    return panel;
}

// The entries here call OpenDialog directly. One for Digital Control would have to call
// ECGSpeedButtonClick instead, or the device box would keep its old entries.
void ServiceForm::BuildMenu() {
    QMenu* file = menuBar()->addMenu("File");
    // close() passes through closeEvent, so Exit is refused during a scan as well.
    file->addAction("Exit", this, &QWidget::close);
    QMenu* action = menuBar()->addMenu("Action");
    const std::pair<const char*, ServiceDialog> actions[] = {
        {"Potentiometer", ServiceDialog::Potentiometer}, {"Calibration", ServiceDialog::Calibration},
        {"Service Setup", ServiceDialog::ServiceSetup},  {"Analog Control", ServiceDialog::AnalogControl},
        {"Servo", ServiceDialog::Servo},                 {"Motor", ServiceDialog::Motor},
    };
    for (const auto& [caption, dialog] : actions) {
        // A plain copy for the lambda, as capturing a structured binding itself needs C++20.
        const ServiceDialog d = dialog;
        action->addAction(caption, this, [this, d] { OpenDialog(d); });
    }
    action->addSeparator();
    action->addAction("Environment variables", this, [this] { OpenDialog(ServiceDialog::EnvironmentVariables); });
    action->addAction("Terminal", this, [this] { OpenDialog(ServiceDialog::Terminal); });
    QMenu* help = menuBar()->addMenu("Help");
    help->addAction("About", this, [this] { AboutItemClick(); });
}

void ServiceForm::Create(const QStringList& arguments) {
    foundPorts_.clear();
    identities_.clear();
    // The picture earlier releases showed for Windows systems other than the newest they knew.
    blueTransferImage_->setPixmap(ServicePicture("IDI_COLOR_XP"));
    for (const QString& argument : arguments) {
        // The whole argument must match: "PRINTER" does, "-printer" does not.
        if (argument.toLower() != "printer") continue;
        printerButton_->setVisible(true);
        printerText_->setVisible(true);
        findChild<QFrame*>("PrinterBevel")->setVisible(true);
        const int frame = frameGeometry().height() - geometry().height();
        // resize takes the size without the frame. A frame 31 high leaves 485 - 31 = 454, unless
        // the layout needs more; the minimum is asked for after the row is shown, so it includes
        // that row.
        resize(width(), std::max(kPrinterOuterHeight - frame, minimumSizeHint().height()));
        break;
    }
    SearchPorts();
}

// isHidden tells the state of the widget itself. isVisible would also be false as long as the
// window has not been shown.
bool ServiceForm::PrinterRowShown() const { return !printerButton_->isHidden() && !printerText_->isHidden(); }

// Runs in four stages: probe each port, offer to reset the devices in a special mode, say the
// collected notices, then fill the box and choose the current port. The choice has to come after
// the probing, which changes the current port at every step.
void ServiceForm::SearchPorts() {
    // Set before the splash and the messages appear, since a close request may arrive while they
    // are up.
    BusyGuard busy(busy_);
    const std::vector<int> searched = SearchedPorts();
    // One step for each port, which is why the list is made first.
    TesvalConnectionForm splash(kSearchingText, static_cast<int>(searched.size()), 0);
    splash.ShowNow();
    comComboBox_->clear();
    foundPorts_.clear();
    identities_.clear();
    std::vector<int> candidates;
    // The ports present, by whether the system refused them to this user.
    int refused = 0, notRefused = 0, firstRefused = 0;
    ServiceUiServices& ui = ServiceUiServices::Current();
    ServiceSettings& settings = ServiceSettings::Instance();

    for (const int port : searched) {
        // GetTesvalInterface takes no port, so the one to probe is handed over through the
        // settings.
        settings.SetPort(port);
        try {
            const auto [ergometer, opening] = TesvalFactory::Instance().GetTesvalInterface();
            if (opening.IsRefused()) {
                // Only the first refusal finds the count at 0, so firstRefused keeps the lowest
                // refused port up to COM64. The notice is stored here and shown after the loop.
                if (refused++ == 0) firstRefused = port;
                PortNotices::Instance().Post(opening.Refusal());
            } else if (!opening.IsMissing()) {
                // The port is present and not refused, whether or not an ergometer answers on it.
                ++notRefused;
            }
            if (ergometer) {
                // Asked before the version: a device in a special mode is only noted for the reset
                // question and does not enter the list.
                if (ergometer->IsSpecialMode()) {
                    candidates.push_back(port);
                } else if (ergometer->GetVersion() == 3) {
                    ui.Message(this, QMessageBox::NoIcon, kServiceProgramTitle,
                               QString("Found unsupported bike model at COM%1 (ZV9).").arg(port) +
                                   "\nThis bike cannot be controlled with this software."
                                   "\nPlease see the bikes manual for support and service instructions.",
                               QMessageBox::Ok);
                } else {
                    foundPorts_.push_back(port);
                    identities_.push_back(QString::fromStdString(ergometer->GetId()));
                    ergometer->SetServo(true);
                }
            }
        } catch (const std::exception& e) {
            // Caught inside the loop, so one failing port costs a message and the scan goes on
            // with the next.
            ui.Message(this, QMessageBox::Critical, kServiceProgramTitle,
                       QString("Error while scanning ports!\n") + QString::fromLocal8Bit(e.what()), QMessageBox::Ok);
        }
        // Also reached after an exception, which keeps the splash in step with the port count.
        splash.Step();
    }

    if (!candidates.empty() &&
        ui.Message(this, QMessageBox::Question, "Search", CandidateQuestion(candidates),
                   QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        // The result is not used: whatever the reset reports, the new search shows what now
        // answers. If the question is cancelled, these ports stay off the list and this scan
        // carries on.
        CommandModeReset::Run(candidates);
        splash.close();
        SearchPorts();
        // Needed because the nested search has already filled the box and chosen the port; going
        // on would add its entries a second time.
        return;
    }

    // A port list that cannot be read, a port the system refuses: said before "not found", which they may explain.
    QString notices;
    // All notices go into one message, with a blank line between two of them and none before the
    // first.
    for (const std::string& notice : PortNotices::Instance().Take())
        notices += (notices.isEmpty() ? "" : "\n\n") + QString::fromStdString(notice);
    if (!notices.isEmpty())
        ui.Message(this, QMessageBox::Warning, kServiceProgramTitle, notices, QMessageBox::Ok);

    // ComComboBoxChange reads the port back out of this text, so the "COM" prefix and the " - "
    // separator must change in both places.
    for (size_t i = 0; i < foundPorts_.size(); ++i)
        comComboBox_->addItem(QString("COM%1 - ").arg(foundPorts_[i]) + identities_[i]);
    if (comComboBox_->count() > 0) {
        comComboBox_->setCurrentIndex(0);
        // Selecting the entry by code does not send `activated`, so the port is set here.
        // Otherwise the last one probed would stay current.
        settings.SetPort(foundPorts_.front());
    } else if (refused > 0) {
        // The dialogs open the current port: a refused one has them say the refusal, where the
        // last port probed, mostly one that is not there, would have them speak of the ergometer.
        settings.SetPort(firstRefused);
    }
    // Where every port present was refused, the refusal said above is the whole answer:
    // "not found" would send the technician to the cable.
    const bool onlyRefusals = refused > 0 && notRefused == 0;
    // If COM3 is refused and COM5 opens without an ergometer, the message still appears. If COM3
    // is the only port present and is refused, it does not.
    if (foundPorts_.empty() && !onlyRefusals)
        ui.Message(this, QMessageBox::NoIcon, "Search done...",
                   "Tesval R30E/R60E ergometer not found!\n\n"
                   "Please make sure the ergometer is powered on and is connected to the PC.",
                   QMessageBox::Ok);
    splash.close();
}

void ServiceForm::ComComboBoxChange() {
    const QString entry = comComboBox_->currentText();
    // An empty box has index -1, and the current port is then left alone.
    if (comComboBox_->currentIndex() == -1 || !entry.startsWith("COM")) return;
    const int separator = entry.indexOf(" - ");
    bool ok = false;
    // In "COM12 - ..." the separator is at 5, so 5 - 3 = 2 characters from position 3 give "12".
    // Without a separator, -1 takes the rest of the text.
    const int port = entry.mid(3, separator < 0 ? -1 : separator - 3).toInt(&ok);
    if (ok) ServiceSettings::Instance().SetPort(port);
}

// A rejected dialog leaves list and port unchanged. After an accepted one, foundPorts_ and
// identities_ still hold the last scan until the next search clears them.
void ServiceForm::ECGSpeedButtonClick() {
    if (ServiceDialogs::Instance().Run(ServiceDialog::DigitalControl, this) != QDialog::Accepted) return;
    // The ergometer restarts in its new command type; it must be searched for again.
    comComboBox_->clear();
    // The search numbers ports from 1, so 0 stands for none of them, and no old choice stays
    // current.
    ServiceSettings::Instance().SetPort(0);
}

void ServiceForm::TesvalImageClick() { ServiceUiServices::Current().OpenUrl(QUrl(branding::kMakerWebAddress)); }

void ServiceForm::AboutItemClick() {
    AboutBoxForm about(this);
    about.exec();
}

// Run throws std::logic_error for an unregistered dialog and nothing here catches it, so the
// dialogs must be registered before a click can arrive.
void ServiceForm::OpenDialog(ServiceDialog dialog) { ServiceDialogs::Instance().Run(dialog, this); }

// Ignoring the event keeps the window open. A running scan still uses its widgets and lists and
// makes it the parent of its messages.
void ServiceForm::closeEvent(QCloseEvent* event) {
    if (IsBusy())
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}
