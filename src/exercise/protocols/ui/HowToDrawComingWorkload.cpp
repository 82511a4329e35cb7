/*
 * Offers three ways of drawing the coming workload as radio items and hands the choice back as an
 * index. The constructor builds the controls with English texts and then lays the translations
 * over them. OKbuttonClick stores the index for Option() and closes the dialog as accepted; a
 * cancelled dialog leaves Option() as it was.
 */
#include "exercise/protocols/ui/HowToDrawComingWorkload.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/frame/ui/WindowCaption.h"

THowToDrawComingWorkload::THowToDrawComingWorkload(QWidget* parent) : QDialog(parent) {
    setObjectName("HowToDrawComingWorkload");
    setWindowTitle("Custom Protocol Settings");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    group_ = new RadioGroup("SelectDrawRadioGroup", "How to draw coming workload:",
                            {"Don't draw", "Draw workload 10 seconds in advance", "Draw the whole workload"},
                            this);
    group_->SetItemIndex(0);
    layout->addWidget(group_);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKbutton");
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, Guarded([this] { OKbuttonClick(); }));

    SetWindowCaption(this, TextCtrl::Instance().GetText("HowToDrawComingWorkload", "Caption"));
    TranslateControl("HowToDrawComingWorkload", group_);
    TranslateControl("HowToDrawComingWorkload", ok);
    // The position in this array is the radio item's index and so the number Option() reports. An
    // item whose translation is empty keeps its English text.
    const std::string items[3] = {
        TextCtrl::Instance().GetText("HowToDrawComingWorkload", "SelectDrawRadioGroup0"),
        TextCtrl::Instance().GetText("HowToDrawComingWorkload", "SelectDrawRadioGroup1"),
        TextCtrl::Instance().GetText("HowToDrawComingWorkload", "SelectDrawRadioGroup2")};
    for (int i = 0; i < 3; ++i)
        if (!items[i].empty()) group_->Item(i)->setText(QString::fromStdString(items[i]));
}

void THowToDrawComingWorkload::OKbuttonClick() {
    // A negative index, such as -1, counts as item 0, so Option() stays within 0 to 2.
    option_ = std::max(group_->ItemIndex(), 0);
    accept();
}
