#pragma once
#include <QMainWindow>
#include <QStringList>
#include <vector>

#include "service/ui/ServiceDialogs.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The service tool's one window: finds the ergometers on the serial ports,
// lists them in the device box and opens one service dialog per row or menu item.
class ServiceForm : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments after the program name;
    // "printer" in any letter case shows the printer row. Scans before returning.
    explicit ServiceForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~ServiceForm() override;

    void SearchPorts();
    void ComComboBoxChange();
    void ECGSpeedButtonClick();
    void TesvalImageClick();
    void AboutItemClick();
    void OpenDialog(ServiceDialog dialog);

    QComboBox* DeviceBox() const { return comComboBox_; }
    const std::vector<int>& FoundPorts() const { return foundPorts_; }
    const std::vector<QString>& Identities() const { return identities_; }
    bool PrinterRowShown() const;
    bool IsBusy() const { return busy_ > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Create(const QStringList& arguments);
    QWidget* BuildTopPanel();
    QWidget* BuildMainPanel();
    void BuildMenu();

    QComboBox* comComboBox_ = nullptr;
    QLabel* blueTransferImage_ = nullptr;
    QPushButton* printerButton_ = nullptr;
    QLabel* printerText_ = nullptr;
    std::vector<int> foundPorts_;
    std::vector<QString> identities_;
    int busy_ = 0;
};
