/*
 * Shows a terminal window over a TerminalSession. Typed lines pass from CommandEditEnter to the
 * session in code page 1252; the session's events come back as queued calls to OnSessionEvent,
 * which updates the connection flags or appends converted text to the memo. The flags connecting_
 * and connected_ decide what Enter does: send, try the connection again, or nothing while an
 * attempt is under way. memoLines_ must change together with the memo's content, so text goes
 * through AddLine and ClearMemo.
 */
#include "device/ui/TesvalTerminalForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/TextEncoding.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"

TTesvalTerminalForm::TTesvalTerminalForm(QWidget* owner, DeviceToolTiming timing) : QDialog(owner) {
    setObjectName("TesvalTerminalForm");
    setWindowTitle("Tesval Test Software - Terminal Window");
    TerminalMemo = new QPlainTextEdit(this);
    TerminalMemo->setObjectName("TerminalMemo");
    TerminalMemo->setReadOnly(true);
    TerminalMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TerminalMemo->setMinimumSize(480, 300);
    TerminalMemo->installEventFilter(this);
    CommandEdit = new QLineEdit(this);
    CommandEdit->setObjectName("CommandEdit");
    CloseBitBtn = new QPushButton("&Close", this);
    CloseBitBtn->setObjectName("CloseBitBtn");
    // Push buttons in a QDialog are auto-default, so Enter in the command line would otherwise
    // click Close as well.
    CloseBitBtn->setAutoDefault(false);

    auto* panel = new QHBoxLayout;
    panel->addWidget(CommandEdit, 1);
    panel->addWidget(CloseBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TerminalMemo, 1);
    layout->addLayout(panel);

    connect(CommandEdit, &QLineEdit::returnPressed, this,
            Guarded(this, &TTesvalTerminalForm::CommandEditEnter));
    connect(CloseBitBtn, &QPushButton::clicked, this, &TTesvalTerminalForm::reject);
    TranslateForm();
    CommandEdit->setFocus();

    // The callback may run on the session's thread, so it only posts a copy of the event. The
    // guarded pointer is tested again when the call is delivered on the GUI thread.
    QPointer<TTesvalTerminalForm> self(this);
    session_ = std::make_unique<TerminalSession>(
        Settings::Instance().GetComPortName(),
        [self](const TerminalSession::Event& event) {
            QMetaObject::invokeMethod(self, [self, event] { if (self) self->OnSessionEvent(event); },
                                      Qt::QueuedConnection);
        },
        timing);
    // Comes last, since the session and the widgets its events write to must exist.
    Connect();
}

// Ends the session before the base class deletes the widgets.
TTesvalTerminalForm::~TTesvalTerminalForm() { session_.reset(); }

void TTesvalTerminalForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("TesvalTerminalForm", "Caption")));
    TranslateControl("TesvalTerminalForm", CloseBitBtn);
}

QStringList TTesvalTerminalForm::MemoLines() const {
    // Splitting an empty text gives one empty string, so the counter is needed to tell an empty
    // memo from one holding a single empty line.
    return memoLines_ == 0 ? QStringList() : TerminalMemo->toPlainText().split('\n');
}

// An empty first line is a line too, which appendPlainText would not keep.
void TTesvalTerminalForm::AddLine(const QString& line) {
    QTextCursor cursor(TerminalMemo->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, which the first line fills; later lines need a new
    // one. Three lines therefore make two inserted blocks.
    if (memoLines_ > 0) cursor.insertBlock();
    cursor.insertText(line);
    ++memoLines_;
    TerminalMemo->verticalScrollBar()->setValue(TerminalMemo->verticalScrollBar()->maximum());
}

void TTesvalTerminalForm::ClearMemo() {
    TerminalMemo->clear();
    memoLines_ = 0;
}

void TTesvalTerminalForm::Connect() {
    // Raised before the attempt starts; the event that lowers it arrives later through the event
    // queue.
    connecting_ = true;
    session_->Connect();
}

void TTesvalTerminalForm::OnSessionEvent(const TerminalSession::Event& event) {
    switch (event.kind) {
        case TerminalSession::Event::Connected:
            connecting_ = false;
            connected_ = true;
            return;
        case TerminalSession::Event::ConnectFailed:
            // With both flags now false, the next Enter starts a new attempt.
            connecting_ = false;
            AddLine(QString::fromStdString(event.opening.RefusalOr(
                TextCtrl::Instance().GetText("TesvalTerminalForm", "_TesvalConnFailed"))));
            return;
        case TerminalSession::Event::Received:
            for (const std::string& line : TerminalSession::Lines(event.text))
                AddLine(QString::fromStdString(TextEncoding::Cp1252ToUtf8(line)));
            return;
    }
}

void TTesvalTerminalForm::CommandEditEnter() {
    if (connected_) {
        const QString line = CommandEdit->text();
        // An exact, case-sensitive match that is handled here and not sent to the ergometer.
        if (line == "cls")
            ClearMemo();
        else
            session_->SendLine(TextEncoding::Utf8ToCp1252(line.toStdString()));
    } else if (!connecting_) {
        // The typed line is not sent by this press. It stays in the field, selected, and a further
        // Enter sends it once the connection stands.
        Connect();
    }
    CommandEdit->selectAll();
}

bool TTesvalTerminalForm::eventFilter(QObject* watched, QEvent* event) {
    // The memo only shows; typing always goes to the command line.
    if (watched == TerminalMemo && event->type() == QEvent::FocusIn) CommandEdit->setFocus();
    return QDialog::eventFilter(watched, event);
}
