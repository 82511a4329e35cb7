#pragma once
// Help > About: product, version, distributor and credits, with two links
// that open in the browser through the main window's shell.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class ShellOpener;
struct WindowContext;

class TAboutBoxForm : public QDialog {
    Q_OBJECT
public:
    TAboutBoxForm(QWidget* owner, ShellOpener& shell, const std::string& version = TESVAL_VERSION_TEXT);

    void TesvalWwwLabelClick();
    void IxoWwwLabelClick();

private:
    void TranslateForm(const std::string& version);
    QLabel* LinkLabel(const char* name, const char* address);

    ShellOpener& shell_;
    QLabel* productName_;
    QLabel* version_;
    QLabel* label1_;
    QLabel* copyright_;
    QPushButton* okBitBtn_;
};

// The window factory's entry.
int RunAboutBox(WindowContext& context);
