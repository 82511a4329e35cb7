#pragma once
#include "service/ui/DeviceDialog.h"

class QTreeWidget;

// "Environment Variables": every variable of the ergometer with its value,
// read once when the window opens.
class VariablesForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit VariablesForm(QWidget* parent = nullptr);

    void ReadVariables();
    QTreeWidget* List() const { return list_; }

private:
    QTreeWidget* list_;
};
