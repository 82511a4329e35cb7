#include "device/ui/ECGForm.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/UserPrompts.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "device/ui/CommandTypeGroup.h"

TECGForm::TECGForm(QWidget* owner, UiServices& ui, DeviceToolTiming timing) : QDialog(owner), ui_(ui) {
    setObjectName("ECGForm");
    setWindowTitle("Select External Device");
    TypeRadioGroup = new CommandTypeGroup(this);
    TypeRadioGroup->setEnabled(false);
    SaveButton = new QPushButton("&Save", this);
    SaveButton->setObjectName("SaveButton");
    SaveButton->setEnabled(false);
    CloseBitBtn = new QPushButton("&Close", this);
    CloseBitBtn->setObjectName("CloseBitBtn");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TypeRadioGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseBitBtn);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &TECGForm::SaveButtonClick));
    connect(CloseBitBtn, &QPushButton::clicked, this, &TECGForm::reject);
    TranslateForm();
    session_ = std::make_unique<CommandTypeSession>(Settings::Instance().GetComPortName(), timing);
}

TECGForm::~TECGForm() { session_.reset(); }

void TECGForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("ECGForm", "Caption")));
    TranslateControl("ECGForm", TypeRadioGroup);
    TranslateControl("ECGForm", SaveButton);
    TranslateControl("ECGForm", CloseBitBtn);
    for (QRadioButton* item : TypeRadioGroup->Items()) TranslateControl("ECGForm", item);
}

bool TECGForm::ReadCommandType() {
    ui_.BeginWaitCursor();
    const auto [found, opening] = session_->Connect();
    if (found == CommandTypeSession::Found::Ordinary) {
        TypeRadioGroup->setEnabled(true);
        SaveButton->setEnabled(true);
        TypeRadioGroup->SetItemIndex(session_->ReadType());
        ui_.EndWaitCursor();
        return true;
    }
    ui_.EndWaitCursor();
    auto& prompts = UserPrompts::Instance();
    const auto& texts = TextCtrl::Instance();
    if (found == CommandTypeSession::Found::Special) {
        if (prompts.AskOkCancel(texts.GetText("ECGForm", "_FoundSomething"), texts.GetText("ECGForm", "_Search")))
            prompts.RunCommandModeReset(Settings::Instance().GetComPort());
        return false;
    }
    prompts.ShowMessage(opening.RefusalOr(texts.GetText("ECGForm", "_NoErgometer") + session_->PortName()),
                        texts.GetText("ECGForm", "_CommandType"));
    SaveButton->setEnabled(false);
    return false;
}

void TECGForm::SaveButtonClick() {
    const int type = TypeRadioGroup->ItemIndex();
    if (type < 0 || session_->IsSaving()) return;
    const auto& texts = TextCtrl::Instance();
    if (!UserPrompts::Instance().AskOkCancel(texts.GetText("ECGForm", "_SaveAnalog"),
                                             texts.GetText("ECGForm", "_CommandType")))
        return;
    QPointer<TECGForm> self(this);
    const bool started = session_->StartSave(type, [self](bool written) {
        QMetaObject::invokeMethod(self, [self, written] { if (self) self->SaveDone(written); }, Qt::QueuedConnection);
    });
    if (!started) return;
    ui_.BeginWaitCursor();
    TypeRadioGroup->setEnabled(false);
    SaveButton->setEnabled(false);
    CloseBitBtn->setEnabled(false);
}

void TECGForm::SaveDone(bool written) {
    ui_.EndWaitCursor();
    if (written) {
        accept();
        return;
    }
    // No ergometer for the write: the dialog stays open for another try.
    TypeRadioGroup->setEnabled(true);
    SaveButton->setEnabled(true);
    CloseBitBtn->setEnabled(true);
}

void TECGForm::done(int result) {
    // The ergometer is restarting with its new type; the dialog waits for it.
    if (session_ && session_->IsSaving()) return;
    QDialog::done(result);
}
