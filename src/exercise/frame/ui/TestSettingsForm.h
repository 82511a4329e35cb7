#pragma once
// The pre-test dialog: metronome cadence, cooldown, Borg and tags switches,
// and the person's weight, maximal heart rate and seat height. It writes its
// results at every close into records its caller owns.
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

#include "exercise/frame/RunRecords.h"
#include "exercise/frame/ui/RadioGroup.h"

class CIxoPerson;
class CIxoTestSettings;

class TTestSettingsForm : public QDialog {
    Q_OBJECT
public:
    // Stores the person; the default is the data manager's UpdatePerson.
    using PersonStore = std::function<void(CIxoPerson*)>;

    TTestSettingsForm(QWidget* parent, bool showCooldown, CIxoTestSettings* testSettings, CIxoPerson* person,
                      TestPersonData* personData, TestSettings* runSettings);

    // For the guided tests: no Borg, tags, cooldown or seat height.
    void UseCompactLayout();

    void SetPersonStore(PersonStore store) { personStore_ = std::move(store); }
    // The day the age is counted to; today unless set.
    void SetToday(double day) { today_ = day; }

    RadioGroup* PedalSpeedRadioGroup;
    QSpinBox* RpmUpDown;
    RadioGroup* CoolDownRadioGroup;
    RadioGroup* BorgRadioGroup;
    RadioGroup* MetronomeRadioGroup;
    RadioGroup* TagsRadioGroup;
    QGroupBox* PersonGroupBox;
    QLabel* WeightLabel;
    QSpinBox* WeightUpDown;
    QLabel* MaxHrLabel;
    QSpinBox* MaxHrUpDown;
    QLabel* SeatHeightLabel;
    QSpinBox* SeatHeightUpDown;
    QPushButton* UpDateDbBitBtn;
    QPushButton* OKBitBtn;

    void FormShow();
    void UpDateDbBitBtnClick();
    // The age the dialog counted, by completed years.
    int Age() const;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual std::string WeightCaption(bool metric) const;
    // The grid the groups sit in: column 0 left, column 1 right.
    QGridLayout* Grid() const { return grid_; }
    QGridLayout* PersonGrid() const { return personGrid_; }
    void ClearGrid();
    // The five cadence items: 50, 60, 70, 80 rpm and custom.
    void SetCadenceTexts(const QStringList& texts);

private:
    void Build();
    void TranslateForm();
    void ArrangeFull(bool showCooldown);
    void FormClose();
    int WeightInGrams() const;

    CIxoTestSettings* testSettings_;
    CIxoPerson* person_;
    TestPersonData* personData_;
    TestSettings* runSettings_;
    PersonStore personStore_;
    double today_ = 0;
    bool metric_ = true;
    int shownWeight_ = -1;
    QGridLayout* grid_ = nullptr;
    QGridLayout* personGrid_ = nullptr;
};
