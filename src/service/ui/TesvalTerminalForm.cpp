/*
 * Joins a command line and a read-only log to a serial worker. The constructor starts the first
 * connection attempt; the worker's reports are queued to the GUI thread, where OnConnected settles
 * connected_ and connecting_ and OnReceived appends lines to the log. The two flags are written
 * only on the GUI thread, and they decide what Enter does.
 */
#include "service/ui/TesvalTerminalForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "service/TerminalWorker.h"

TesvalTerminalForm::TesvalTerminalForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TTesvalTerminalForm");
    setWindowTitle("Tesval R30E/R60E Terminal");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("TerminalMemo");
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setMinimumSize(420, 260);
    memo_->installEventFilter(this);
    command_ = new QLineEdit(this);
    command_->setObjectName("CommandEdit");
    command_->setMaxLength(20);
    connect(command_, &QLineEdit::returnPressed, this, &TesvalTerminalForm::CommandEditEnter);
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("CloseButton");
    // Enter belongs to the command line: it sends, it does not close the window.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(command_, 1);
    bottom->addWidget(close);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(memo_);
    outer->addLayout(bottom);

    // Reports come on the worker's thread; queued calls bring them here in order
    // and are dropped once the window is gone.
    worker_ = std::make_unique<TerminalWorker>(TerminalWorker::Reports{
        [this](bool connected, const PortOpening& opening) {
            QMetaObject::invokeMethod(
                this, [this, connected, opening] { OnConnected(connected, opening); }, Qt::QueuedConnection);
        },
        [this](const std::string& text) {
            QMetaObject::invokeMethod(this, [this, text] { OnReceived(text); }, Qt::QueuedConnection);
        }});
    Connect();
    command_->setFocus();
}

// Defined here because TerminalWorker is an incomplete type in the header. The worker goes first,
// while the window its callbacks point to is still whole.
TesvalTerminalForm::~TesvalTerminalForm() { worker_.reset(); }

void TesvalTerminalForm::Connect() {
    // Set before the worker starts, so that Enter during the attempt cannot start a second one.
    connecting_ = true;
    worker_->Connect();
}

void TesvalTerminalForm::OnConnected(bool connected, const PortOpening& opening) {
    connecting_ = false;
    connected_ = connected;
    if (!connected) AddLine(QString::fromStdString(opening.RefusalOr(kTerminalFailedText)));
}

void TesvalTerminalForm::OnReceived(const std::string& text) {
    for (const std::string& line : TerminalLines(text)) AddLine(QString::fromStdString(line));
}

void TesvalTerminalForm::AddLine(const QString& line) {
    memo_->appendPlainText(line);
    // appendPlainText follows the end only if the view was already there; this brings it back
    // after the user has scrolled up.
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void TesvalTerminalForm::CommandEditEnter() {
    // Enter sends while connected, starts a new attempt after a failed one and does nothing during
    // an attempt. Text typed when a new attempt starts is not sent; it stays selected for the next
    // Enter.
    if (connected_) {
        // Handled here and not sent; the match is exact, so "CLS" goes to the ergometer.
        if (command_->text() == "cls")
            memo_->clear();
        else
            worker_->Write(command_->text().toStdString() + "\r");
    } else if (!connecting_) {
        Connect();
    }
    command_->selectAll();
}

QString TesvalTerminalForm::MemoText() const { return memo_->toPlainText(); }

bool TesvalTerminalForm::eventFilter(QObject* watched, QEvent* event) {
    // Clicking the log hands the focus back to the command line, so typed text keeps going there.
    if (watched == memo_ && event->type() == QEvent::FocusIn) command_->setFocus();
    return QDialog::eventFilter(watched, event);
}
