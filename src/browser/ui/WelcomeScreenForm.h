#pragma once
// The welcome window of the first starts: the first steps, what to check
// before a test, links to the manual and the maker's web site, and the box
// that switches it off for later starts. Not modal; Close only hides it.
#include <QDialog>

class QCheckBox;
class QLabel;
class ShellOpener;
class UiServices;
struct WindowContext;

// The maker's web address; empty hides its label.
#ifndef TESVAL_MAKER_WEB_ADDRESS
#define TESVAL_MAKER_WEB_ADDRESS ""
#endif

class TWelcomeScreenForm : public QDialog {
    Q_OBJECT
public:
    TWelcomeScreenForm(QWidget* owner, ShellOpener& shell, UiServices& ui,
                       const char* webAddress = TESVAL_MAKER_WEB_ADDRESS);

    void StartSpeedButtonClick();
    void ManualLabelClick();
    void WebAddressLabelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TranslateForm();
    QWidget* BuildTexts();
    QWidget* BuildLeftColumn();

    ShellOpener& shell_;
    UiServices& ui_;
    std::string webAddress_;
    QLabel* how1_ = nullptr;
    QLabel* manual_ = nullptr;
    QLabel* webAddressLabel_ = nullptr;
    QCheckBox* showCheckBox_ = nullptr;
};

// The window factory's entry: shows the window (owned by context.owner) and returns at once.
int ShowWelcomeScreen(WindowContext& context);
