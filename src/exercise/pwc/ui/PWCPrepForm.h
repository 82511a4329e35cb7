#pragma once
// The safety questionnaire shown before every PWC run. It only reminds the
// test leader of the questions that call for a doctor's advice: the answers
// are not read, and the run is prepared whatever was answered.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

class TPWCPrepForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kQuestions = 8;

    explicit TPWCPrepForm(QWidget* parent = nullptr);

    QGroupBox* SafetyGroupBox;
    QLabel* PrepLabel;
    std::array<QRadioButton*, kQuestions> YesRadioButtons;
    std::array<QRadioButton*, kQuestions> NoRadioButtons;
    std::array<QLabel*, kQuestions> QuestionLabels;
    QWidget* ButtonPanel;
    QPushButton* OkBitBtn;

protected:
    void changeEvent(QEvent* event) override;

private:
    void TranslateTexts();
    void KeepRoomForQuestions();
};
