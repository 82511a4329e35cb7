#pragma once
// The new brake weight of one bout of the protocol editor, in kg and g or in
// percent of body weight; it opens with the design values, not the bout's.
#include <QDialog>

class BrakeWeightInput;
class QLabel;
class QPushButton;

class TTesvalZorqEditBoutForm : public QDialog {
    Q_OBJECT
public:
    TTesvalZorqEditBoutForm(QWidget* owner, int brakeType);

    // The brake weight OK takes: kg, or percent of body weight.
    double Value() const;
    BrakeWeightInput* Weight() const { return weight_; }
    QPushButton* OKBitBtn() const { return ok_; }

private:
    void TranslateTexts(int brakeType);

    QLabel* label5_;
    BrakeWeightInput* weight_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
