#pragma once
// The flywheel inertia: OK takes the field's value (the default 0.91 when it
// holds no number), Cancel leaves the value as it was.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct WindowContext;

class TInertiaForm : public QDialog {
    Q_OBJECT
public:
    explicit TInertiaForm(QWidget* owner);

    QLineEdit* InertiaMaskEdit() const { return inertiaMaskEdit_; }
    void OKBitBtnClick();

private:
    void TranslateTexts();

    QPlainTextEdit* instructionsMemo_;
    QLabel* defaultLabel_;
    QLabel* insertInertiaLabel_;
    QLineEdit* inertiaMaskEdit_;
    QPushButton* okBitBtn_;
    QPushButton* cancelBitBtn_;
};

// The window factory's entry.
int RunInertiaForm(WindowContext& context);
