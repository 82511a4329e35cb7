#pragma once
#include <QDialog>

// A dialog that refuses every way of closing while its exchange with the
// ergometer runs, so the exchange is never cut off half-way.
class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void reject() override;

protected:
    virtual bool ExchangeRunning() const = 0;
    void closeEvent(QCloseEvent* event) override;
};
