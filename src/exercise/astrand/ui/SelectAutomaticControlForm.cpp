#include "exercise/astrand/ui/SelectAutomaticControlForm.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/WindowCaption.h"

namespace {

const char* const kDesignTexts[] = {
    "After 1 Minute:",
    "300 kpm\\min increase, if HR < 100.",
    "150 kpm\\min increase, if HR between 100 and 105.",
    "After 2 Minutes:",
    "300 kpm\\min increase, if HR < 110 and  HR has increased less than 10 since the last minute.",
    "150 kpm\\min increase, if HR between 110 and 115 and HR increased less than 15 since the last minute.",
    "After 3 Minutes:",
    "150 kpm\\min increase, if HR < 120 and  HR has increased less than 5 since the last minute.",
};

}  // namespace

TSelectAutomaticControlForm::TSelectAutomaticControlForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SelectAutomaticControlForm");
    setWindowTitle("Automatic Control");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    FitnessRadioGroup = new RadioGroup("FitnessRadioGroup", "Initial Level",
                                       {"Poor Fitness", "Average Fitness", "Good Fitness", "Excellent Fitness"}, this);
    layout->addWidget(FitnessRadioGroup);
    InfoGroupBox = new QGroupBox("Instructions", this);
    InfoGroupBox->setObjectName("InfoGroupBox");
    auto* info = new QVBoxLayout(InfoGroupBox);
    InfoStaticText = new QLabel("Select the initial level according to the test person's fitness level. ", InfoGroupBox);
    InfoStaticText->setObjectName("InfoStaticText");
    InfoStaticText->setWordWrap(true);
    info->addWidget(InfoStaticText);
    for (int i = 0; i < 8; ++i) {
        auto* text = new QLabel(kDesignTexts[i], InfoGroupBox);
        text->setObjectName(QString("StaticText%1").arg(i + 1));
        text->setWordWrap(true);
        // Headings stand out from the rules under them.
        if (i == 0 || i == 3 || i == 6) {
            QFont bold = text->font();
            bold.setBold(true);
            text->setFont(bold);
            info->addSpacing(6);
        }
        info->addWidget(text);
        StaticTexts[i] = text;
    }
    layout->addWidget(InfoGroupBox, 1);
    OKBitBtn = new QPushButton("OK", this);
    OKBitBtn->setObjectName("OKBitBtn");
    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBitBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    TranslateForm();
    FitWrappedTexts(width());
}

void TSelectAutomaticControlForm::FitWrappedTexts(int width) {
    setMinimumWidth(std::max(253, fontMetrics().averageCharWidth() * 36));
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(std::max(width, minimumWidth()));
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

void TSelectAutomaticControlForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FitWrappedTexts(event->size().width());
}

void TSelectAutomaticControlForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitWrappedTexts(width());
}

void TSelectAutomaticControlForm::TranslateForm() {
    auto& t = TextCtrl::Instance();
    SetWindowCaption(this, t.GetText("SelectAutomaticControlForm", "Caption"));
    TranslateControl("SelectAutomaticControlForm", FitnessRadioGroup);
    FitnessRadioGroup->SetItems({ToQString(t.GetText("SelectAutomaticControlForm", "FitnessRadioGroup0")),
                                 ToQString(t.GetText("SelectAutomaticControlForm", "FitnessRadioGroup1")),
                                 ToQString(t.GetText("SelectAutomaticControlForm", "FitnessRadioGroup2")),
                                 ToQString(t.GetText("SelectAutomaticControlForm", "FitnessRadioGroup3"))});
    TranslateControl("SelectAutomaticControlForm", InfoGroupBox);
    TranslateControl("SelectAutomaticControlForm", InfoStaticText);
    for (QLabel* text : StaticTexts) TranslateControl("SelectAutomaticControlForm", text);
    TranslateControl("SelectAutomaticControlForm", OKBitBtn);
}

void TSelectAutomaticControlForm::UseOldThresholdTexts() {
    auto& t = TextCtrl::Instance();
    StaticTexts[1]->setText(ToQString(t.GetText("AstrandTestSettingsForm", "_StaticText2Old")));
    StaticTexts[2]->setText(ToQString(t.GetText("AstrandTestSettingsForm", "_StaticText3Old")));
    StaticTexts[4]->setText(ToQString(t.GetText("AstrandTestSettingsForm", "_StaticText5Old")));
    StaticTexts[5]->setText(ToQString(t.GetText("AstrandTestSettingsForm", "_StaticText6Old")));
    StaticTexts[7]->setText(ToQString(t.GetText("AstrandTestSettingsForm", "_StaticText8Old")));
}
