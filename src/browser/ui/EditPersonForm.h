#pragma once
// The person dialog and the controller that runs it for one edit. The
// dialog works in centimetres and kilograms or in feet, inches and pounds;
// the person always holds centimetres and grams. The controller never
// stores anything: the tree stores the person when Edit returns true.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "browser/PersonDialogValues.h"

class CIxoPerson;
class CIxoEditPersonCtrl;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

class TEditPersonForm : public QDialog {
    Q_OBJECT
public:
    TEditPersonForm(QWidget* owner, CIxoEditPersonCtrl& controller);

    void ShowPerson(const CIxoPerson* person);
    bool StorePerson(CIxoPerson* person) const;
    void FillCountries();
    void ShowSIUnits();
    void ShowUSUnits();
    void Translate();
    // Closes with OK only when both names are given and a sex is chosen.
    void OKBitBtnClick();

    PersonDialogValues Values() const;

private:
    QSpinBox* AddSpin(const char* name, SpinRange range, int designValue);

    CIxoEditPersonCtrl& controller_;
    bool siUnits_ = true;
    PersonDialogValues shown_;  // what ShowPerson put into the controls

    QLineEdit* firstNameEdit_ = nullptr;
    QLineEdit* lastNameEdit_ = nullptr;
    QLineEdit* addressEdit_ = nullptr;
    QLineEdit* townEdit_ = nullptr;
    QLineEdit* postCodeEdit_ = nullptr;
    QComboBox* countryComboBox_ = nullptr;
    QLineEdit* phoneEdit_ = nullptr;
    QLineEdit* emailEdit_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLabel* weightLabel_ = nullptr;
    QSpinBox* heightUpDown_ = nullptr;
    QSpinBox* inchUpDown_ = nullptr;
    QSpinBox* weightUpDown_ = nullptr;
    QRadioButton* maleRadioButton_ = nullptr;
    QRadioButton* femaleRadioButton_ = nullptr;
    QDateEdit* dateTimePicker_ = nullptr;
    QPlainTextEdit* addInfoMemo_ = nullptr;
};

class CIxoEditPersonCtrl {
public:
    CIxoEditPersonCtrl();
    ~CIxoEditPersonCtrl();

    // For a new person first sets the defaults. True when the user pressed OK
    // and the dialog's contents were written into the person.
    bool Edit(CIxoPerson* person, bool isNew);
    const std::vector<std::string>& GetCountryTexts() const;
    bool UseSIUnits() const;
    TEditPersonForm& Form() { return *form_; }

private:
    std::unique_ptr<TEditPersonForm> form_;
};
