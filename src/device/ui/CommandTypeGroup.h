#pragma once
#include <QGroupBox>
#include <array>

class QButtonGroup;
class QRadioButton;

// The "Command Type" choice of the reset and command-type dialogs: four
// exclusive items in two columns, the item index being the command type. The
// group and its items are named for translation: "TypeRadioGroup" and
// "TypeRadioGroup0" to "TypeRadioGroup3".
class CommandTypeGroup : public QGroupBox {
public:
    static constexpr int kItems = 4;

    explicit CommandTypeGroup(QWidget* parent);

    // -1 when nothing is selected.
    int ItemIndex() const;
    // An index outside 0-3 selects nothing.
    void SetItemIndex(int index);
    const std::array<QRadioButton*, kItems>& Items() const { return items_; }

private:
    QButtonGroup* buttons_;
    std::array<QRadioButton*, kItems> items_{};
};
