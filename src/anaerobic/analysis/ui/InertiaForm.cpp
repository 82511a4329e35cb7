/*
 * Lets the user change FlywheelInertia, a global setting rather than a member of the dialog. The
 * constructor copies the setting into a masked field and then puts the translated texts over the
 * built-in English ones. OK runs OKBitBtnClick, which parses the field back into the setting and
 * closes the dialog; closing it another way writes nothing. RunInertiaForm wraps this in one
 * blocking call.
 */
#include "anaerobic/analysis/ui/InertiaForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "anaerobic/analysis/InertiaText.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/MinimumClientSize.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"

TInertiaForm::TInertiaForm(QWidget* owner) : QDialog(owner) {
    setObjectName("InertiaForm");
    setWindowTitle("Inertia");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    instructionsMemo_ = new QPlainTextEdit(this);
    instructionsMemo_->setObjectName("InstructionsMemo");
    instructionsMemo_->setPlainText(
        "Changing this value will effect calculations. Only change this if you are using a special "
        "version of the bike with different inertia.");
    instructionsMemo_->setReadOnly(true);
    instructionsMemo_->setFrameShape(QFrame::NoFrame);
    instructionsMemo_->setFocusPolicy(Qt::NoFocus);
    // Room for five lines of text, measured in the dialog's font, so the warning keeps its height
    // when the layout is tight.
    instructionsMemo_->setMinimumHeight(5 * fontMetrics().lineSpacing());
    // In the window's colour, so its text takes the window's text colour too.
    QPalette memoColours = instructionsMemo_->palette();
    memoColours.setColor(QPalette::Base, palette().color(QPalette::Window));
    memoColours.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    instructionsMemo_->setPalette(memoColours);

    defaultLabel_ = NamedLabel("DefaultLabel", "Default value is 0.91", this);
    insertInertiaLabel_ = NamedLabel("InsertInertiaLabel", "Insert inertia value:", this);
    inertiaMaskEdit_ = new QLineEdit(this);
    inertiaMaskEdit_->setObjectName("InertiaMaskEdit");
    // One digit, the point, two digits; an unfilled place shows "_".
    inertiaMaskEdit_->setInputMask("0.00;_");
    // The mask is set first, so the text is fitted into its places: 0.91 fills all three digits.
    inertiaMaskEdit_->setText(QString::fromStdString(inertia_text::ToText(FlywheelInertia)));
    insertInertiaLabel_->setBuddy(inertiaMaskEdit_);

    const DialogButtons buttons =
        AddOkCancelButtons(this, "OKBitBtn", "CancelBitBtn", "Cancel", [this] { OKBitBtnClick(); });
    okBitBtn_ = buttons.ok;
    cancelBitBtn_ = buttons.cancel;

    QVBoxLayout* layout = LayoutWithMinimumClientSize(this, QSize(200, 190));
    layout->addWidget(instructionsMemo_);
    layout->addWidget(defaultLabel_);
    auto* value = new QHBoxLayout;
    value->addWidget(insertInertiaLabel_);
    value->addWidget(inertiaMaskEdit_);
    layout->addLayout(value);
    layout->addWidget(buttons.box);
    // Comes last because it reaches the labels, the memo and the Cancel button through their
    // pointers.
    TranslateTexts();
}

void TInertiaForm::TranslateTexts() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("InertiaForm", "Caption")));
    for (QWidget* control :
         {static_cast<QWidget*>(cancelBitBtn_), static_cast<QWidget*>(defaultLabel_),
          static_cast<QWidget*>(insertInertiaLabel_), static_cast<QWidget*>(instructionsMemo_)})
        TranslateControl("InertiaForm", control);
}

// The setting is written before accept() ends the dialog, so code that runs after exec() returns
// already sees the new inertia.
void TInertiaForm::OKBitBtnClick() {
    FlywheelInertia = inertia_text::Parse(inertiaMaskEdit_->text().toStdString());
    accept();
}

// The form lives on the stack and exec() blocks until it closes. The result is QDialog's code,
// Accepted after OK and Rejected after Cancel.
int RunInertiaForm(WindowContext& context) {
    TInertiaForm form(context.owner);
    return form.exec();
}
