#include "device/ui/CommandTypeGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

CommandTypeGroup::CommandTypeGroup(QWidget* parent) : QGroupBox("Command Type", parent), buttons_(new QButtonGroup(this)) {
    setObjectName("TypeRadioGroup");
    auto* grid = new QGridLayout(this);
    const char* designTexts[kItems] = {"0 - PC / Terminal", "1 - External device", "2 - External device",
                                       "3 - Other devices"};
    for (int i = 0; i < kItems; ++i) {
        items_[i] = new QRadioButton(designTexts[i], this);
        items_[i]->setObjectName(QString("TypeRadioGroup%1").arg(i));
        buttons_->addButton(items_[i], i);
        // Two columns, filled top to bottom.
        grid->addWidget(items_[i], i % 2, i / 2);
    }
}

int CommandTypeGroup::ItemIndex() const { return buttons_->checkedId(); }

void CommandTypeGroup::SetItemIndex(int index) {
    if (index >= 0 && index < kItems) {
        items_[index]->setChecked(true);
        return;
    }
    buttons_->setExclusive(false);
    for (QRadioButton* item : items_) item->setChecked(false);
    buttons_->setExclusive(true);
}
