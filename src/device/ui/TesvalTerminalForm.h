#pragma once
#include <QDialog>
#include <memory>

#include "device/TerminalSession.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A plain text terminal to the ergometer on the configured port: a typed line
// goes out with CR, whatever the ergometer sends is shown line by line. The
// port belongs to the session's thread, so a silent port never holds the window.
class TTesvalTerminalForm : public QDialog {
public:
    explicit TTesvalTerminalForm(QWidget* owner, DeviceToolTiming timing = DeviceToolTiming::Current());
    ~TTesvalTerminalForm() override;

    // Enter in the command line.
    void CommandEditEnter();
    void OnSessionEvent(const TerminalSession::Event& event);

    bool IsConnected() const { return connected_; }
    bool IsConnecting() const { return connecting_; }
    QStringList MemoLines() const;

    QPlainTextEdit* TerminalMemo;
    QLineEdit* CommandEdit;
    QPushButton* CloseBitBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TranslateForm();
    void Connect();
    void AddLine(const QString& line);
    void ClearMemo();

    bool connected_ = false;
    bool connecting_ = false;
    int memoLines_ = 0;
    std::unique_ptr<TerminalSession> session_;
};
