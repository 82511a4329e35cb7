/*
 * Leads the user through the preparation screens and then runs the ergometer's calibration in the
 * same window. counter_ decides what a click on the main button does. Run hands RunCalibration
 * callbacks that move the arrow, add text, beep and repaint while it works. When that call
 * returns, Run turns its result into a closing message and either fills in the stored positions or
 * resets the window for a new start. running_ blocks closing in between.
 */
#include "service/ui/Cal2Form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "service/CalibrationRun.h"
#include "service/ServiceSettings.h"
#include "service/ui/ResponsivePause.h"
#include "service/ui/ServiceBeeper.h"

namespace {

constexpr const char* kBeltLines[] = {"First check the brake ", "belt tension. If the belt ",
                                      "is too tight, loosen it a ", "little by moving the ",
                                      "force indicator to about ", "4 kp and hold it there ",
                                      "for a few seconds."};

void SetBold(QLabel* label, bool bold) {
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// The line that says why a run did not finish; "ERROR" says it itself.
std::string CalibrationEndWords(CalibrationEnd end) {
    const std::string port = ServiceSettings::Instance().GetPortName();
    switch (end) {
        case CalibrationEnd::LinkLost:
            return "The connection to the ergometer on " + port +
                   " was lost. The calibration did not finish: run it again once the ergometer answers.";
        case CalibrationEnd::Unreadable:
            return "The replies of the ergometer on " + port +
                   " could not be read: it does not stop sending. The calibration did not finish: switch the "
                   "ergometer off and on, check its cable and run it again.";
        case CalibrationEnd::NoReadings:
            return "The ergometer sent no readings. The calibration did not finish: run it again once the "
                   "ergometer answers.";
        // These two lead to the empty string, which Run takes as nothing to add.
        case CalibrationEnd::Finished:
        case CalibrationEnd::Error: break;
    }
    return "";
}

}  // namespace

Cal2Form::Cal2Form(QWidget* parent) : ExchangeDialog(parent) {
    setObjectName("TCal2Form");
    setWindowTitle("Calibration");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* stepsBox = new QGroupBox("Calibration Steps", this);
    stepGrid_ = new QGridLayout(stepsBox);
    arrow_ = new QLabel(stepsBox);
    arrow_->setObjectName("ArrowImage");
    arrow_->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
    // The index in this table is both the grid row and the step number ShowStep takes, so the
    // order of the entries matters.
    const std::pair<const char*, const char*> labels[] = {
        {"StartLabel", "START"},         {"Set0KpLabel", "SET 0 kp"},   {"Hold0KpLabel", "HOLD 0 kp"},
        {"Hold2KpLabel", "HOLD 2 kp"},   {"Hold4KpLabel", "HOLD 4 kp"}, {"Hold6KpLabel", "HOLD 6 kp"},
        {"FinishedLabel", "FINISHED"},
    };
    for (int i = 0; i < 7; ++i) {
        steps_[i] = new QLabel(labels[i].second, stepsBox);
        steps_[i]->setObjectName(labels[i].first);
        stepGrid_->addWidget(steps_[i], i, 1);
    }
    // The position labels stand beside the HOLD rows: i from 0 to 3 gives Pot0Label, Pot2Label,
    // Pot4Label and Pot6Label in rows 2 to 5.
    for (int i = 0; i < 4; ++i) {
        positions_[i] = new QLabel(stepsBox);
        positions_[i]->setObjectName(QString("Pot%1Label").arg(i * 2));
        positions_[i]->setMinimumWidth(40);
        stepGrid_->addWidget(positions_[i], i + 2, 2);
    }
    stepGrid_->setColumnMinimumWidth(0, 20);
    stepGrid_->setColumnStretch(2, 1);

    auto* instructions = new QGroupBox("Instructions", this);
    memo_ = new QPlainTextEdit(instructions);
    memo_->setObjectName("CalMemo");
    memo_->setReadOnly(true);
    memo_->setMinimumSize(220, 200);
    for (const char* line : kBeltLines) memo_->appendPlainText(line);
    (new QVBoxLayout(instructions))->addWidget(memo_);

    continue_ = new QPushButton("Start", this);
    continue_->setObjectName("ContinueButton");
    close_ = new QPushButton("Close", this);
    close_->setObjectName("AbortBitBtn");
    connect(continue_, &QPushButton::clicked, this, &Cal2Form::ContinueButtonClick);
    connect(close_, &QPushButton::clicked, this, &Cal2Form::AbortBitBtnClick);

    auto* columns = new QHBoxLayout;
    columns->addWidget(stepsBox);
    columns->addWidget(instructions, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(continue_);
    buttons->addWidget(close_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(buttons);
    ShowStep(0);
}

void Cal2Form::ShowStep(int step) {
    // Steps run from 0 (START) to 6 (FINISHED); a number outside that range changes nothing.
    if (step < 0 || step >= static_cast<int>(steps_.size())) return;
    // Adding the arrow again takes it out of its former row, so the grid holds a single arrow.
    stepGrid_->addWidget(arrow_, step, 0);
    if (step >= 1) SetBold(steps_[step - 1], false);
    SetBold(steps_[step], true);
    arrowStep_ = step;
}

void Cal2Form::AddLine(const QString& line) {
    memo_->appendPlainText(line);
    memo_->ensureCursorVisible();
}

void Cal2Form::ContinueButtonClick() {
    // 0 shows the belt text after a run that did not finish, 1 shows the scale adjustment and 2
    // runs the calibration. Leaving the switch by break moves on to the next number.
    switch (counter_) {
        case 0:
            memo_->clear();
            AddLine("First check the brake belt tension. If the belt is too  tight, loosen it a little by moving the "
                    "force indicator to about 4 kp and hold it there for a few seconds.");
            AddLine("");
            AddLine("Click 'Continue' to proceed.");
            break;
        case 1:
            memo_->clear();
            AddLine("Adjust the scale mechanically so that 0-index on the scale and indicator are in line.");
            AddLine("");
            AddLine("Click 'Calibrate' to proceed to calibration.");
            // Announces that the next click starts the run.
            continue_->setText("Calibrate");
            ShowStep(1);
            break;
        case 2:
            Run();
            // Run has set counter_ to 0; the increment below would make it 1 and skip the belt
            // screen.
            if (counter_ == 0) return;  // "ERROR": the next click starts over
            break;
        default:
            break;
    }
    ++counter_;
}

void Cal2Form::Run() {
    memo_->clear();
    link_.Release();
    TesvalInterface* ergometer = link_.Open();
    if (!ergometer) {
        // Nothing is said when no ergometer answered; a refused port is no matter of the ergometer.
        if (link_.LastOpening().IsRefused()) AddLine(QString::fromStdString(link_.LastOpening().Refusal()));
        return;
    }
    memo_->clear();
    continue_->setEnabled(false);
    close_->setEnabled(false);
    // ExchangeRunning reports this flag to the base class, and AbortBitBtnClick returns at once
    // while it is set.
    running_ = true;
    std::map<std::string, std::string> stored;
    CalibrationEvents events;
    events.showStep = [this](int step) { ShowStep(step); };
    events.addLine = [this](const std::string& line) { AddLine(QString::fromStdString(line)); };
    events.beep = [](int hertz, int ms) { ServiceBeeper::Current().Beep(hertz, ms); };
    // The calibration runs inside the click handler, so the normal event loop cannot repaint the
    // window until it is over.
    events.passDone = [] { ProcessPaintEvents(); };
    const CalibrationEnd end = RunCalibration(*ergometer, events, stored);
    running_ = false;
    if (const std::string why = CalibrationEndWords(end); !why.empty()) AddLine(QString::fromStdString(why));
    // An end other than Finished puts the window back to the start: counter_ at 0, both buttons
    // usable and the first caption restored.
    if (end != CalibrationEnd::Finished) {
        counter_ = 0;
        continue_->setEnabled(true);
        close_->setEnabled(true);
        continue_->setText("Start");
        return;
    }
    // The values are looked up as "pot0", "pot2", "pot4" and "pot6". A missing one leaves its
    // label as it was.
    for (int i = 0; i < 4; ++i)
        if (const auto it = stored.find("pot" + std::to_string(i * 2)); it != stored.end())
            positions_[i]->setText(QString::fromStdString(it->second));
    AddLine("Calibration finished!");
    // Only Close comes back; the main button stays disabled after a finished run.
    close_->setEnabled(true);
    ServiceBeeper::Current().Beep(1000, 300);
    ServiceBeeper::Current().Beep(1000, 300);
}

void Cal2Form::AbortBitBtnClick() {
    if (running_) return;
    // Switches the servo on before the dialog goes, provided the link has an ergometer at that
    // moment.
    if (TesvalInterface* ergometer = link_.Current()) ergometer->SetServo(true);
    reject();
}

