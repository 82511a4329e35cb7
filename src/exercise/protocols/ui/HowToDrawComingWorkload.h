#pragma once
#include <QDialog>

class RadioGroup;

// How the coming workload is drawn: 0 not at all, 1 ten seconds ahead, 2 the whole protocol.
class THowToDrawComingWorkload : public QDialog {
public:
    explicit THowToDrawComingWorkload(QWidget* parent);
    void OKbuttonClick();
    int Option() const { return option_; }
    RadioGroup* SelectDrawRadioGroup() const { return group_; }

private:
    RadioGroup* group_;
    int option_ = 0;
};
