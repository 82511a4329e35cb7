#pragma once
// Asks for the person's initial fitness level when the automatic workload
// control is chosen, and explains the rules of that control.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "exercise/frame/ui/RadioGroup.h"

class TSelectAutomaticControlForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectAutomaticControlForm(QWidget* parent = nullptr);

    // The five rule texts that differ for persons over 55.
    void UseOldThresholdTexts();

    RadioGroup* FitnessRadioGroup;
    QGroupBox* InfoGroupBox;
    QLabel* InfoStaticText;
    // StaticText1 .. StaticText8 at index 0 .. 7.
    std::array<QLabel*, 8> StaticTexts{};
    QPushButton* OKBitBtn;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TranslateForm();
    // Wrapped rule texts need more height the narrower the window is.
    void FitWrappedTexts(int width);
};
