#include "device/ui/NewCalibrationForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/Beeper.h"
#include "base/TextFormat.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"

namespace {

// A right-pointing arrow, 33 x 33.
QPixmap ArrowPixmap() {
    QPixmap pixmap(33, 33);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(3, 12);
    path.lineTo(17, 12);
    path.lineTo(17, 4);
    path.lineTo(30, 16.5);
    path.lineTo(17, 29);
    path.lineTo(17, 21);
    path.lineTo(3, 21);
    path.closeSubpath();
    painter.fillPath(path, QColor(200, 30, 30));
    return pixmap;
}

}  // namespace

TNewCalibrationForm::TNewCalibrationForm(QWidget* owner, DeviceToolTiming timing) : QDialog(owner) {
    setObjectName("NewCalibrationForm");
    setWindowTitle("Brake Calibration");

    CalibrationStepsGroupBox = new QGroupBox("Calibration Steps", this);
    CalibrationStepsGroupBox->setObjectName("CalibrationStepsGroupBox");
    stepsGrid_ = new QGridLayout(CalibrationStepsGroupBox);
    ArrowImage = new QLabel(CalibrationStepsGroupBox);
    ArrowImage->setObjectName("ArrowImage");
    ArrowImage->setPixmap(ArrowPixmap());
    ArrowImage->setFixedSize(33, 33);
    const char* stepNames[kSteps] = {"StartLabel",   "Set0KpLabel",  "Hold0KpLabel", "Hold2KpLabel",
                                     "Hold4KpLabel", "Hold6KpLabel", "FinishedLabel"};
    const char* stepTexts[kSteps] = {"START", "SET 0 kp", "HOLD 0 kp", "HOLD 2 kp", "HOLD 4 kp", "HOLD 6 kp", "FINISHED"};
    stepsGrid_->setColumnMinimumWidth(0, 33);
    for (int i = 0; i < kSteps; ++i) {
        StepLabels[i] = new QLabel(stepTexts[i], CalibrationStepsGroupBox);
        StepLabels[i]->setObjectName(stepNames[i]);
        StepLabels[i]->setMinimumHeight(33);
        stepsGrid_->addWidget(StepLabels[i], i, 1);
    }
    const char* potNames[4] = {"Pot0Label", "Pot2Label", "Pot4Label", "Pot6Label"};
    for (int i = 0; i < 4; ++i) {
        PotLabels[i] = new QLabel(CalibrationStepsGroupBox);
        PotLabels[i]->setObjectName(potNames[i]);
        PotLabels[i]->setMinimumWidth(40);
        stepsGrid_->addWidget(PotLabels[i], 2 + i, 2);  // level with HOLD 0, 2, 4 and 6 kp
    }
    stepsGrid_->setColumnStretch(1, 1);

    CalibrationInstructionsGroupBox = new QGroupBox("Instructions", this);
    CalibrationInstructionsGroupBox->setObjectName("CalibrationInstructionsGroupBox");
    CalMemo = new QPlainTextEdit(CalibrationInstructionsGroupBox);
    CalMemo->setObjectName("CalMemo");
    CalMemo->setReadOnly(true);
    CalMemo->setMinimumSize(300, 200);
    auto* memoLayout = new QVBoxLayout(CalibrationInstructionsGroupBox);
    memoLayout->addWidget(CalMemo);

    ContinueButton = new QPushButton("Start", this);
    ContinueButton->setObjectName("ContinueButton");
    AbortBitBtn = new QPushButton("Close", this);
    AbortBitBtn->setObjectName("AbortBitBtn");

    auto* top = new QHBoxLayout;
    top->addWidget(CalibrationStepsGroupBox);
    top->addWidget(CalibrationInstructionsGroupBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ContinueButton);
    buttons->addWidget(AbortBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(ContinueButton, &QPushButton::clicked, this,
            Guarded(this, &TNewCalibrationForm::ContinueButtonClick));
    connect(AbortBitBtn, &QPushButton::clicked, this, Guarded(this, &TNewCalibrationForm::AbortBitBtnClick));

    QPointer<TNewCalibrationForm> self(this);
    run_ = std::make_unique<CalibrationRun>(
        [self](const CalibrationRun::Event& event) {
            QMetaObject::invokeMethod(self, [self, event] { if (self) self->OnRunEvent(event); },
                                      Qt::QueuedConnection);
        },
        timing);

    ShowStep(0);
    TranslateForm();
    ContinueButtonClick();
}

TNewCalibrationForm::~TNewCalibrationForm() { run_.reset(); }

void TNewCalibrationForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "Caption")));
    TranslateControl("NewCalibrationForm", CalibrationStepsGroupBox);
    TranslateControl("NewCalibrationForm", CalibrationInstructionsGroupBox);
    TranslateControl("NewCalibrationForm", ContinueButton);
    TranslateControl("NewCalibrationForm", AbortBitBtn);
    for (QLabel* label : StepLabels) TranslateControl("NewCalibrationForm", label);
}

QStringList TNewCalibrationForm::MemoLines() const {
    return CalMemo->toPlainText().split('\n');
}

void TNewCalibrationForm::AddToMemo(const QString& text) { CalMemo->appendPlainText(text); }

void TNewCalibrationForm::ContinueButtonClick() {
    switch (pressCounter_) {
        case 0:
            CalMemo->clear();
            AddToMemo(QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "_Phase0")));
            AddToMemo("");
            AddToMemo(QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "_Phase01")));
            break;
        case 1:
            CalMemo->clear();
            AddToMemo(QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "_Phase1")));
            AddToMemo("");
            AddToMemo(QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "_Phase11")));
            ContinueButton->setText(
                QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "_CalibrateButton")));
            ShowStep(1);
            break;
        case 2:
            CalMemo->clear();
            // The press goes on in OnRunEvent; no second press while the ergometer is looked for.
            if (run_->Start(Settings::Instance().GetComPortName())) {
                ContinueButton->setEnabled(false);
                AbortBitBtn->setEnabled(false);
            }
            return;
        default:
            return;
    }
    ++pressCounter_;
}

void TNewCalibrationForm::OnRunEvent(const CalibrationRun::Event& event) {
    using Event = CalibrationRun::Event;
    switch (event.kind) {
        case Event::NoErgometer:
            // Nothing is said when no ergometer answered; a refused port is no matter of the ergometer.
            if (event.opening.IsRefused()) AddToMemo(QString::fromStdString(event.opening.Refusal()));
            ContinueButton->setEnabled(true);
            AbortBitBtn->setEnabled(true);
            ++pressCounter_;
            return;
        case Event::Started:
            CalMemo->clear();
            return;
        case Event::Round: {
            const std::string& reply = event.text;
            if (reply.find("Hold") != std::string::npos) {
                Beeper::Instance().Tone(1000, 100);
                const char digits[] = {'0', '2', '4', '6'};
                for (int i = 0; i < 4; ++i)
                    if (reply.find(digits[i]) != std::string::npos) ShowStep(2 + i);
            }
            if (!reply.empty()) AddToMemo(QString::fromStdString(reply));
            if (reply.find("ERROR") != std::string::npos) StartOver();
            return;
        }
        case Event::LinkLost:
            AddToMemo(QString::fromStdString(FormatText(
                TextCtrl::Instance().GetText("NewCalibrationForm", "_CalibrationLinkLost"), {event.text})));
            StartOver();
            return;
        case Event::Unreadable:
            AddToMemo(QString::fromStdString(FormatText(
                TextCtrl::Instance().GetText("NewCalibrationForm", "_CalibrationUnreadable"), {event.text})));
            StartOver();
            return;
        case Event::NoReadings:
            AddToMemo(QString::fromStdString(
                TextCtrl::Instance().GetText("NewCalibrationForm", "_CalibrationNoReadings")));
            StartOver();
            return;
        case Event::Finished: {
            ShowStep(6);
            Beeper::Instance().Tone(1000, 300);
            const auto pots = CalibrationRun::PotReadings(event.text);
            const char* names[4] = {"pot0", "pot2", "pot4", "pot6"};
            for (int i = 0; i < 4; ++i)
                if (const auto it = pots.find(names[i]); it != pots.end())
                    PotLabels[i]->setText(QString::fromStdString(it->second));
            AddToMemo(QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "_CalibrationFinished")));
            AbortBitBtn->setEnabled(true);
            Beeper::Instance().Tone(1000, 300);
            Beeper::Instance().Tone(1000, 300);
            ++pressCounter_;
            return;
        }
    }
}

void TNewCalibrationForm::StartOver() {
    Beeper::Instance().Tone(2000, 200);
    pressCounter_ = 0;
    ContinueButton->setEnabled(true);
    AbortBitBtn->setEnabled(true);
    ContinueButton->setText(
        QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", "ContinueButton")));
}

void TNewCalibrationForm::SetBold(QLabel* label, bool bold) {
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

void TNewCalibrationForm::ShowStep(int step) {
    if (step < 0 || step >= kSteps) return;
    stepsGrid_->removeWidget(ArrowImage);
    stepsGrid_->addWidget(ArrowImage, step, 0, Qt::AlignCenter);
    arrowStep_ = step;
    if (step >= 1) SetBold(StepLabels[step - 1], false);
    SetBold(StepLabels[step], true);
}

void TNewCalibrationForm::AbortBitBtnClick() {
    if (!run_->ReleaseServo()) return;
    reject();
}

void TNewCalibrationForm::done(int result) {
    // The run owns the ergometer until it ends; the close box waits for that.
    if (!run_->Close()) return;
    QDialog::done(result);
}
