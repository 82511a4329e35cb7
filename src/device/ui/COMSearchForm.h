#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "device/PortSearch.h"

class QButtonGroup;
class QPushButton;
class QTreeWidget;
class Settings;

// The serial port searcher: the present ports in a tree, one exclusive radio
// button per row, and the list of the names COM1 to COM255 with the present
// ports' friendly names, complete once the constructor returns.
class TCOMSearchForm : public QDialog {
public:
    TCOMSearchForm(QWidget* owner, Settings& settings, SerialPortLister& lister);

    const std::vector<std::string>& PortNames() const { return search_.names; }
    // After OK with a ticked row: its port name and number; "" and 0 before.
    const std::string& SelectedPortText() const { return selectedPortText_; }
    int SelectedPortNumber() const { return selectedPortNumber_; }

    // Ticks the row of a port; false when there is none.
    bool TickPort(const std::string& portName);
    void SaveButtonClick();

    QTreeWidget* SerialDrawTree;
    QPushButton* SaveButton;
    QPushButton* CancelButton;

private:
    void TranslateForm();
    void SearchPorts(SerialPortLister& lister);

    Settings& settings_;
    PortSearchResult search_;
    QButtonGroup* rowButtons_;
    std::string selectedPortText_;
    int selectedPortNumber_ = 0;
};
