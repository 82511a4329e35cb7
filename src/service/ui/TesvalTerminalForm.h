#pragma once
#include <QDialog>
#include <memory>

#include "service/PortOpening.h"

class QLineEdit;
class QPlainTextEdit;
class TerminalWorker;

// "Tesval R30E/R60E Terminal": one command line at a time, and whatever the
// ergometer sends shown line by line. The serial work runs on a worker thread,
// so the window answers while the line is slow or silent.
class TesvalTerminalForm : public QDialog {
    Q_OBJECT
public:
    explicit TesvalTerminalForm(QWidget* parent = nullptr);
    ~TesvalTerminalForm() override;

    // Enter in the command edit.
    void CommandEditEnter();
    bool IsConnected() const { return connected_; }
    bool IsConnecting() const { return connecting_; }
    QString MemoText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    void OnConnected(bool connected, const PortOpening& opening);
    void OnReceived(const std::string& text);
    void AddLine(const QString& line);

    QPlainTextEdit* memo_;
    QLineEdit* command_;
    bool connected_ = false;
    bool connecting_ = false;
    std::unique_ptr<TerminalWorker> worker_;
};

inline constexpr const char* kTerminalFailedText = "Connection to Tesval R30E failed. Please check the connection.";
