#pragma once
// How a test of the R40E ergometer is run with this program, and how the
// ergometer is connected. Modal; closed only by its Close button.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class TTesvalR40TestHelpForm : public QDialog {
public:
    explicit TTesvalR40TestHelpForm(QWidget* owner);

    QLabel* Image1;
    QGroupBox* ComputerGroupBox;
    QLabel* SelectPersonLabel;
    QLabel* SelectTestLabel;
    QLabel* SelectProtocolLabel;
    QLabel* StartTestLabel;
    QGroupBox* ConnectingGroupBox;
    QLabel* UseAALabel;
    QLabel* SendingDataLabel;
    QLabel* Image2;
    QLabel* ShowingLabel;
    QLabel* OnlySendsLabel;
    QLabel* CannotControlLabel;
    QPushButton* CloseButton;
};
