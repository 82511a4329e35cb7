#pragma once
// The General Information page of a sprint analysis window: the person, the
// test and its additional information, read only. A window adds the test
// rows of its own under the weight in the test, gives the values as it
// formats them, and translates the page in its own language section: the
// controls carry the names its keys use, and the sex items' texts come
// through SetSexTexts.
#include <QWidget>
#include <string>

class CIxoPerson;
class PersonInfoGroup;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class RadioGroup;

// The page's fields, which a window holds as well so that its users reach
// them as its own.
struct ZorqGeneralFields {
    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QLineEdit* GroupNameEdit = nullptr;
    RadioGroup* SexRadioGroup = nullptr;
    QLineEdit* DayEdit = nullptr;
    QLineEdit* MonthEdit = nullptr;
    QLineEdit* YearEdit = nullptr;
    QLineEdit* HeightEdit = nullptr;
    QLabel* WeightLabel = nullptr;
    QLineEdit* WeightEdit = nullptr;
    QLineEdit* TestDateTimeEdit = nullptr;
    QLineEdit* SupervisorEdit = nullptr;
    QLabel* WeightInTestLabel = nullptr;
    QLineEdit* WeightInTestEdit = nullptr;
    QPlainTextEdit* AdditionalInfoMemo = nullptr;
};

// The names of the boxes and of the date-and-time caption, which each
// window's language section keys its own way.
struct ZorqGeneralNames {
    const char* personBox = "PersonInfoGroupBox";
    const char* birthBox = "DoBGroupBox";
    const char* testBox = "TestInfoGroupBox";
    const char* infoBox = "AddInfoGroupBox";
    const char* dateTimeLabel = "TestDateTimeLabel";
};

class ZorqGeneralPage : public QWidget, public ZorqGeneralFields {
    Q_OBJECT  // so that findChild and qobject_cast know the page from the window's other widgets

public:
    explicit ZorqGeneralPage(const ZorqGeneralNames& names, QWidget* parent = nullptr);

    // A row of the test information, under the weight in the test.
    void AddTestRow(QLabel* label, QLineEdit* value);
    void SetSexTexts(const QString& male, const QString& female);
    // Greys the person, test and additional-information boxes, for a window
    // that shows its details disabled rather than merely read only.
    void DisableBoxes();
    // The person's weight as the window writes it, the height in cm or feet and inches.
    void ShowPerson(const CIxoPerson& person, const std::string& groupName, const std::string& weight,
                    bool metricUnits);
    void ShowTest(const std::string& dateTime, const std::string& supervisor, const std::string& weightInTest,
                  const std::string& additionalInfo);

private:
    PersonInfoGroup* person_;
    QWidget* testBox_;
    QWidget* infoBox_;
    QFormLayout* testRows_;
    int sexIndex_ = -1;  // the person's, which a click on the group does not change
};
