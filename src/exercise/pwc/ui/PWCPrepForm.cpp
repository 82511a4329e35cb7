/*
 * Shows the health questions to be read before a PWC test, each with its own Yes and No button.
 * The constructor builds everything with English texts, lets TranslateTexts replace them and
 * finally reserves height for the wrapped questions. Questions, buttons and number labels live in
 * parallel arrays, so one index stands for the same question in all of them.
 */
#include "exercise/pwc/ui/PWCPrepForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/Translate.h"
#include "exercise/pwc/ui/OkButtonPanel.h"

namespace {

// The order fixes the number shown, index 0 being question 1. These texts stand until
// TranslateTexts runs.
const char* const kQuestionTexts[TPWCPrepForm::kQuestions] = {
    "Are you over 35 years old and have you been physically inactive for more than 6 months?",
    "Do you smoke a lot, more than 15 cigarettes a day?",
    "Do you have any heart disease? Have your parents had any heart problems?",
    "Is your blood pressure regularly over 160/90? (Check it a couple of times before the test.)",
    "Is your resting pulse, before getting up in the morning, over 90 bpm?",
    "Do you often have difficulty breathing?",
    "Do you feel strain, for example dizziness, chest pain or exhaustion, at a small workload?",
    "Do you regularly take heart medicine, such as beta-blockers?",
};

// The number labels skip Label4.
const char* const kNumberLabelNames[TPWCPrepForm::kQuestions] = {"Label1", "Label2", "Label3", "Label5",
                                                                  "Label6", "Label7", "Label8", "Label9"};

}  // namespace

TPWCPrepForm::TPWCPrepForm(QWidget* parent) : QDialog(parent) {
    setObjectName("PWCPrepForm");
    setWindowTitle("PWC Preparations");
    // Takes the "?" button out of the title bar, as the dialog offers no context help.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SafetyGroupBox = new QGroupBox("Safety Precautions", this);
    SafetyGroupBox->setObjectName("SafetyGroupBox");
    PrepLabel = new QLabel(
        "If you answer YES to any of the following questions, consult your doctor before starting the test!",
        SafetyGroupBox);
    PrepLabel->setObjectName("PrepLabel");
    PrepLabel->setWordWrap(true);
    QFont bold = PrepLabel->font();
    bold.setBold(true);
    PrepLabel->setFont(bold);

    auto* questions = new QGridLayout(SafetyGroupBox);
    // The heading spans all three columns of row 0, which is why question i goes into row i + 1.
    questions->addWidget(PrepLabel, 0, 0, 1, 3);
    for (int i = 0; i < kQuestions; ++i) {
        // Shown numbers and most object names count from 1: index 3 gives "4.", Panel4 and
        // Y4RadioButton. The number label is the exception, being named Label5 there, so its name
        // comes from the table.
        const QString n = QString::number(i + 1);
        auto* number = new QLabel(n + ".", SafetyGroupBox);
        number->setObjectName(kNumberLabelNames[i]);
        auto* panel = new QWidget(SafetyGroupBox);
        panel->setObjectName("Panel" + n);
        YesRadioButtons[i] = new QRadioButton("Yes", panel);
        YesRadioButtons[i]->setObjectName("Y" + n + "RadioButton");
        NoRadioButtons[i] = new QRadioButton("No", panel);
        NoRadioButtons[i]->setObjectName("N" + n + "RadioButton");
        // Each panel's pair excludes only itself; none is chosen at the start.
        auto* pair = new QButtonGroup(panel);
        pair->addButton(YesRadioButtons[i]);
        pair->addButton(NoRadioButtons[i]);
        QuestionLabels[i] = new QLabel(kQuestionTexts[i], panel);
        QuestionLabels[i]->setObjectName("Question" + n + "Label");
        QuestionLabels[i]->setWordWrap(true);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(YesRadioButtons[i]);
        row->addWidget(NoRadioButtons[i]);
        // The stretch gives the question all width the two buttons leave, so it wraps as late as
        // possible.
        row->addWidget(QuestionLabels[i], 1);
        questions->addWidget(number, i + 1, 0, Qt::AlignTop);
        // The panel covers columns 1 and 2, and only column 2 stretches, so extra width goes to
        // the questions and not to the numbers.
        questions->addWidget(panel, i + 1, 1, 1, 2);
    }
    questions->setColumnStretch(2, 1);

    // Sets OkBitBtn through its reference parameter, so it has to come before TranslateTexts,
    // which uses the button.
    ButtonPanel = MakeOkButtonPanel(this, OkBitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SafetyGroupBox, 1);
    layout->addWidget(ButtonPanel);
    setMinimumWidth(388);
    TranslateTexts();
    KeepRoomForQuestions();
}

// A wrapped label's height depends on its width, which the dialog's layout
// does not ask for: every question keeps room for three lines at any font.
void TPWCPrepForm::KeepRoomForQuestions() {
    // With a line spacing of 16 pixels each question keeps at least 48. It is a minimum, so a
    // longer text can still take more.
    for (QLabel* question : QuestionLabels) question->setMinimumHeight(3 * question->fontMetrics().lineSpacing());
}

void TPWCPrepForm::changeEvent(QEvent* event) {
    // The reserved height comes from font metrics and would be out of date after a font change.
    // The event is passed on to QDialog in any case.
    if (event->type() == QEvent::FontChange) KeepRoomForQuestions();
    QDialog::changeEvent(event);
}

// Needs all widgets to exist; it only replaces texts, so it can run again after a change of
// language.
void TPWCPrepForm::TranslateTexts() {
    auto& t = TextCtrl::Instance();
    setWindowTitle(QString::fromStdString(t.GetText("PWCPrepForm", "Caption")));
    TranslateControl("PWCPrepForm", SafetyGroupBox);
    TranslateControl("PWCPrepForm", PrepLabel);
    for (QLabel* question : QuestionLabels) TranslateControl("PWCPrepForm", question);
    TranslateControl("PWCPrepForm", OkBitBtn);
    // The buttons have no texts of their own in the table, so one Yes and one No are fetched and
    // shared by all questions.
    const QString yes = QString::fromStdString(t.GetText("PWCPrepForm", "_Yes"));
    const QString no = QString::fromStdString(t.GetText("PWCPrepForm", "_No"));
    for (int i = 0; i < kQuestions; ++i) {
        YesRadioButtons[i]->setText(yes);
        NoRadioButtons[i]->setText(no);
    }
}
