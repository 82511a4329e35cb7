/*
 * Builds the page of person, test and additional-information boxes and writes ready-made texts
 * into it. The constructor creates the controls and publishes them through the inherited field
 * pointers; ShowPerson and ShowTest then fill them. The sex group stays clickable, so sexIndex_
 * remembers the person's choice and the click handler puts it back.
 */
#include "anaerobic/analysis/ui/ZorqGeneralPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "anaerobic/analysis/WingateDisplay.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/NamedWidgets.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/PersonInfoGroup.h"
#include "exercise/frame/ui/RadioGroup.h"

ZorqGeneralPage::ZorqGeneralPage(const ZorqGeneralNames& names, QWidget* parent) : QWidget(parent) {
    setObjectName("GeneralInfoTabSheet");
    // The person box the stored-test windows share.
    auto* person = new PersonInfoGroup(nullptr);
    person->setObjectName(names.personBox);
    person->DoBGroupBox->setObjectName(names.birthBox);
    // These pointers are aliases: the person box owns the controls, and they are valid only as
    // long as it lives.
    FirstNameEdit = person->FirstNameEdit;
    LastNameEdit = person->LastNameEdit;
    GroupNameEdit = person->GroupNameEdit;
    SexRadioGroup = person->SexRadioGroup;
    DayEdit = person->DayEdit;
    MonthEdit = person->MonthEdit;
    YearEdit = person->YearEdit;
    HeightEdit = person->HeightEdit;
    WeightLabel = person->WeightLabel;
    WeightEdit = person->WeightEdit;
    person_ = person;

    // The controls start without a parent; adding them to the layouts below hands them to their
    // box or to the page, which then deletes them.
    auto* test = NamedGroup(names.testBox, "Test Information", nullptr);
    TestDateTimeEdit = ReadOnlyEdit("TestDateTimeEdit", nullptr);
    SupervisorEdit = ReadOnlyEdit("SupervisorEdit", nullptr);
    WeightInTestEdit = ReadOnlyEdit("WeightInTestEdit", nullptr);
    WeightInTestLabel = NamedLabel("WeightInTestLabel", "Weight in Test [kg]:", nullptr);
    testRows_ = new QFormLayout(test);
    testRows_->addRow(NamedLabel(names.dateTimeLabel, "Date and Time:", nullptr), TestDateTimeEdit);
    testRows_->addRow(NamedLabel("SupervisorLabel", "Supervisor:", nullptr), SupervisorEdit);
    testRows_->addRow(WeightInTestLabel, WeightInTestEdit);

    auto* info = NamedGroup(names.infoBox, "Additional Info", nullptr);
    AdditionalInfoMemo = Named(new QPlainTextEdit, "AdditionalInfoMemo");
    AdditionalInfoMemo->setReadOnly(true);
    (new QVBoxLayout(info))->addWidget(AdditionalInfoMemo);
    testBox_ = test;
    infoBox_ = info;

    auto* right = new QVBoxLayout;
    right->addWidget(test);
    // Only this box has a stretch factor in the column, so spare height goes to the memo and not
    // to the test rows.
    right->addWidget(info, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(person, 1);
    layout->addLayout(right, 1);

    // The group only shows the person's sex: a click selects it again.
    connect(SexRadioGroup, &RadioGroup::ItemIndexChanged, this, Guarded([this](int) {
                // Without the blocker, setting the index back could emit ItemIndexChanged again
                // and re-enter this handler.
                const QSignalBlocker quiet(SexRadioGroup);
                SexRadioGroup->SetItemIndex(sexIndex_);
            }));
}

// The layout makes the test box the parent of both widgets, so the caller must not delete them.
// Rows appear in the order of the calls.
void ZorqGeneralPage::AddTestRow(QLabel* label, QLineEdit* value) { testRows_->addRow(label, value); }

void ZorqGeneralPage::DisableBoxes() {
    // The cast gives the braced list a single element type; with a PersonInfoGroup pointer among
    // QWidget pointers it would not compile.
    for (QWidget* box : {static_cast<QWidget*>(person_), testBox_, infoBox_}) box->setEnabled(false);
}

void ZorqGeneralPage::SetSexTexts(const QString& male, const QString& female) {
    person_->SetSexTexts(male, female);
}

void ZorqGeneralPage::ShowPerson(const CIxoPerson& person, const std::string& groupName,
                                 const std::string& weight, bool metricUnits) {
    // Anything but exactly "M", an empty text included, selects index 1. The index is stored
    // before the group is touched, so a later click restores this person's value.
    sexIndex_ = person.Sex == "M" ? 0 : 1;
    {
        // Filling the group is not a click, so its signal must not reach the handler that resets
        // the selection.
        const QSignalBlocker quiet(SexRadioGroup);
        person_->ShowPerson(person, groupName, PersonInfoGroup::BirthDayDigits::NoLeadingZero);
    }
    // Height and weight are written after the shared box has filled its fields, so the texts in
    // this window's units are the ones that remain.
    HeightEdit->setText(QString::fromStdString(wingate_display::HeightText(person.Height, metricUnits, 4)));
    WeightEdit->setText(QString::fromStdString(weight));
}

void ZorqGeneralPage::ShowTest(const std::string& dateTime, const std::string& supervisor,
                               const std::string& weightInTest, const std::string& additionalInfo) {
    TestDateTimeEdit->setText(QString::fromStdString(dateTime));
    SupervisorEdit->setText(QString::fromStdString(supervisor));
    WeightInTestEdit->setText(QString::fromStdString(weightInTest));
    // Plain text keeps any markup characters in the stored note visible as typed.
    AdditionalInfoMemo->setPlainText(QString::fromStdString(additionalInfo));
}
