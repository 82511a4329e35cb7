/*
 * A dialog that asks for a test's supervisor and a note, with a panel of PWC results on demand.
 * The constructor builds and translates the controls, and showEvent fills both fields. The note is
 * kept to one paragraph in two ways: eventFilter swallows the Enter keys, and KeepOneParagraph
 * corrects whatever else changes the text. OK only accepts the dialog; the entries stay in the
 * fields.
 */
#include "exercise/frame/ui/NewTestInfoForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "exercise/frame/ui/WindowCaption.h"

TNewTestInfoForm::TNewTestInfoForm(QWidget* parent) : QDialog(parent) {
    setObjectName("NewTestInfoForm");
    setWindowTitle("Additional Info");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* info = new QLabel("Please fill  information about this test to the fields below.", this);
    info->setObjectName("InfoLabel");
    layout->addWidget(info);

    pwcPanel_ = new QWidget(this);
    pwcPanel_->setObjectName("PWCPanel");
    auto* pwc = new QHBoxLayout(pwcPanel_);
    pwc->setContentsMargins(0, 0, 0, 0);
    auto* results = new QLabel("Results", pwcPanel_);
    results->setObjectName("PWCResults");
    pwcLabel_ = new QLabel("PWC 100:", pwcPanel_);
    pwcLabel_->setObjectName("PWCLabel");
    pwcEdit_ = new QLineEdit("0", pwcPanel_);
    pwcEdit_->setObjectName("PWCEdit");
    auto* watt = new QLabel("Watt", pwcPanel_);
    watt->setObjectName("Label3");
    auto* perKg = new QLabel("PWC / kg:", pwcPanel_);
    perKg->setObjectName("Label4");
    pwcKgEdit_ = new QLineEdit("0", pwcPanel_);
    pwcKgEdit_->setObjectName("PWCKgEdit");
    auto* wattKg = new QLabel("Watt / kg", pwcPanel_);
    wattKg->setObjectName("Label5");
    for (QLineEdit* edit : {pwcEdit_, pwcKgEdit_}) {
        edit->setReadOnly(true);
        edit->setMaximumWidth(80);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{results, pwcLabel_, pwcEdit_, watt, perKg, pwcKgEdit_, wattKg})
        pwc->addWidget(w);
    pwc->addStretch(1);
    // Stays hidden until ShowPwcResults brings results, so a test without them shows only the two
    // fields.
    pwcPanel_->hide();
    layout->addWidget(pwcPanel_);

    auto* fields = new QGridLayout;
    auto* supervisorLabel = new QLabel("Supervisor:", this);
    supervisorLabel->setObjectName("SupervisorLabel");
    supervisor_ = new QLineEdit(this);
    supervisor_->setObjectName("SupervisorEdit");
    supervisor_->setMaxLength(kSupervisorLength);
    auto* additionalLabel = new QLabel("Additional Info:", this);
    additionalLabel->setObjectName("AdditionalLabel");
    additional_ = new QPlainTextEdit(this);
    additional_->setObjectName("AdditionalInfoMemo");
    // Tab moves on to the next control instead of putting a tab character into the note.
    additional_->setTabChangesFocus(true);
    additional_->setMinimumHeight(57);
    fields->addWidget(supervisorLabel, 0, 0);
    fields->addWidget(supervisor_, 0, 1);
    fields->addWidget(additionalLabel, 1, 0, Qt::AlignTop);
    fields->addWidget(additional_, 1, 1);
    layout->addLayout(fields, 1);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OkBitBtn");
    // Enter in the fields must not close the dialog.
    ok->setAutoDefault(false);
    // Both flags are cleared because a push button in a dialog is auto-default from the start.
    ok->setDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    // The filter sees a key press before the field does, so it can keep the key from it.
    supervisor_->installEventFilter(this);
    additional_->installEventFilter(this);
    // Connected before any text is set, so the preset note from showEvent is corrected too.
    connect(additional_, &QPlainTextEdit::textChanged, this,
            Guarded(this, &TNewTestInfoForm::KeepOneParagraph));
    setMinimumSize(461, 199);

    SetWindowCaption(this, TextCtrl::Instance().GetText("NewTestInfoForm", "Caption"));
    TranslateControl("NewTestInfoForm", additionalLabel);
    TranslateControl("NewTestInfoForm", info);
    TranslateControl("NewTestInfoForm", ok);
    TranslateControl("NewTestInfoForm", results);
    TranslateControl("NewTestInfoForm", supervisorLabel);
}

// Filled on showing rather than on construction, so the supervisor name is the one in the settings
// at that time. Text left from an earlier showing is overwritten.
void TNewTestInfoForm::showEvent(QShowEvent* event) {
    supervisor_->setText(QString::fromStdString(Settings::Instance().GetSupervisorName()).left(kSupervisorLength));
    additional_->setPlainText(presetInfo_);
    QDialog::showEvent(event);
}

namespace {

// A value that cannot be computed (no body weight) shows as a dash.
QString PwcText(float value) {
    // Catches both infinity and NaN, which a float division by zero gives.
    return std::isfinite(value) ? QString::fromStdString(Format::Fixed(value, 2)) : QString(QChar(0x2013));
}

}  // namespace

// Called before or during the showing; nothing here hides the panel again. A target of 130 labels
// the first value "PWC 130:".
void TNewTestInfoForm::ShowPwcResults(int targetHeartRate, float pwc, float pwcPerKg) {
    pwcPanel_->show();
    pwcEdit_->setText(PwcText(pwc));
    pwcKgEdit_->setText(PwcText(pwcPerKg));
    pwcLabel_->setText(QString("PWC %1:").arg(targetHeartRate));
}

bool TNewTestInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == supervisor_ || watched == additional_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Modifiers are not looked
        // at, so Shift+Enter adds no line either.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A paste may bring line breaks or more than the column holds.
void TNewTestInfoForm::KeepOneParagraph() {
    const QString text = additional_->toPlainText();
    QString kept = text;
    // Each break becomes one space, so the length stays the same and the cut below counts the
    // final characters: "a", break, "b" becomes "a b".
    kept.replace(QChar('\n'), QChar(' '));
    kept = kept.left(kAdditionalInfoLength);
    // Leaves ordinary typing alone; setPlainText would reset the cursor and the undo history at
    // every key.
    if (kept == text) return;
    // Without this, setPlainText would emit textChanged and call this method again from within
    // itself.
    const QSignalBlocker block(additional_);
    additional_->setPlainText(kept);
    QTextCursor cursor = additional_->textCursor();
    // setPlainText puts the cursor at the start, so it is moved to the end, where the user can go
    // on typing.
    cursor.movePosition(QTextCursor::End);
    additional_->setTextCursor(cursor);
}
