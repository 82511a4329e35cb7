/*
 * Edits one person in a modal dialog that shows height and weight in metric or US units. The
 * controller fills in defaults for a new person, has the form load the person, runs it and writes
 * the result back after OK. The form keeps a copy of the values it loaded and hands it over with
 * the current ones when storing. The units are chosen when the form is built, and loading and
 * storing must use the same ones. The country is carried as an index into the controller's text
 * list, so the combo box must keep that list's order.
 */
#include "browser/ui/EditPersonForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/DateTime.h"
#include "base/UserPrompts.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowSizing.h"
#include "browser/ui/EditFormRows.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/DBLMapper.h"
#include "data/IxoPerson.h"

namespace {

// A spin box whose value only its arrows and keys change: nothing can be typed into it.
class ArrowSpinBox : public QSpinBox {
public:
    explicit ArrowSpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

// Dates are held as a count of days from this one: 2 is 1 January 1900.
const QDate kDayZero(1899, 12, 30);

// The cast drops the time of day: 2.75 becomes 2, shown as 1 January 1900. DayOf turns that date
// back into 2.0, so a fraction does not survive the trip through the date control.
QDate DateOf(double day) { return kDayZero.addDays(static_cast<qint64>(day)); }
double DayOf(const QDate& date) { return static_cast<double>(kDayZero.daysTo(date)); }

// Typing stops at the column's declared length; a longer text stored before
// (by another program, an import) is shown and kept whole.
void ShowLimited(QLineEdit* edit, const std::string& text, int declaredLength) {
    const QString shown = ToQString(text);
    // The limit is set before the text because setText cuts to the limit in force, which may still
    // be the previous person's. With a declared length of 30, a stored text of 42 characters
    // raises it to 42, and a short text brings it back to 30.
    edit->setMaxLength(std::max(declaredLength, static_cast<int>(shown.size())));
    edit->setText(shown);
}

// The controls side by side at the left of one grid cell.
QWidget* LeftAlignedRow(QWidget* parent, std::initializer_list<QWidget*> controls) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding a control to the layout makes the row widget its parent, whatever parent it was
    // created with.
    for (QWidget* control : controls) layout->addWidget(control);
    layout->addStretch(1);
    return row;
}

}  // namespace

// Calls back into the controller while being built, for the units and the country texts, so both
// must already be obtainable.
TEditPersonForm::TEditPersonForm(QWidget* owner, CIxoEditPersonCtrl& controller)
    : QDialog(owner), controller_(controller) {
    setObjectName("EditPersonForm");
    setWindowTitle("Person Information");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    OpenAtNeededSize(*this, {384, 514});
    auto* column = new QVBoxLayout(this);

    QGroupBox* general = NamedGroup("GeneralGroupBox", "General:", this);
    auto* generalGrid = new QGridLayout(general);
    firstNameEdit_ = AddCaptionedEdit(generalGrid, "FirstNameLabel", "FirstNameEdit", "First Name:");
    lastNameEdit_ = AddCaptionedEdit(generalGrid, "LastNameLabel", "LastNameEdit", "Last Name:");
    addressEdit_ = AddCaptionedEdit(generalGrid, "StreetAddressLabel", "AddressEdit", "Street Address:");
    townEdit_ = AddCaptionedEdit(generalGrid, "TownLabel", "TownEdit", "Town:");
    postCodeEdit_ = AddCaptionedEdit(generalGrid, "PostCodeLabel", "PostCodeEdit", "PostCode (zip):");
    countryComboBox_ = new QComboBox(general);
    countryComboBox_->setObjectName("CountryComboBox");
    countryComboBox_->setEditable(false);
    countryComboBox_->setMaxVisibleItems(10);
    // The width follows the 16 characters set below instead of the longest country name, so a long
    // name does not widen the dialog.
    countryComboBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    countryComboBox_->setMinimumContentsLength(16);
    AddCaptionedRow(generalGrid, "CountryLabel", "Country:", countryComboBox_);
    phoneEdit_ = AddCaptionedEdit(generalGrid, "PhoneLabel", "PhoneEdit", "Phone Number:");
    emailEdit_ = AddCaptionedEdit(generalGrid, "EmailLabel", "EmailEdit", "E-Mail:", 1);
    // Uses the last grid row, so it stays directly after the e-mail edit, whose span of 1 leaves
    // column 2 empty.
    AddMailButton(generalGrid, "");
    column->addWidget(general);

    QGroupBox* physical = NamedGroup("PhysicalGroupBox", "Physical Attributes:", this);
    auto* physicalGrid = new QGridLayout(physical);
    heightUpDown_ = AddSpin("HeightUpDown", kHeightRange, 175);
    inchUpDown_ = AddSpin("InchUpDown", kInchRange, 0);
    heightLabel_ = AddCaptionedRow(physicalGrid, "HeightLabel", "Height (cm):",
                                   LeftAlignedRow(physical, {heightUpDown_, inchUpDown_}));
    weightUpDown_ = AddSpin("WeightUpDown", kWeightRange, 70);
    weightLabel_ = AddCaptionedRow(physicalGrid, "WeightLabel", "Weight (kg):", LeftAlignedRow(physical, {weightUpDown_}));
    maleRadioButton_ = new QRadioButton("Male", physical);
    maleRadioButton_->setObjectName("MaleRadioButton");
    femaleRadioButton_ = new QRadioButton("Female", physical);
    femaleRadioButton_->setObjectName("FemaleRadioButton");
    // Both radio buttons become children of the same row widget, and sharing a parent is what
    // makes Qt let only one be checked.
    AddCaptionedRow(physicalGrid, "SexLabel", "Sex:", LeftAlignedRow(physical, {maleRadioButton_, femaleRadioButton_}));
    dateTimePicker_ = new QDateEdit(physical);
    dateTimePicker_->setObjectName("DateTimePicker");
    dateTimePicker_->setCalendarPopup(true);
    // Reaches below 1900 so that such a birth date can be shown and then refused with a message on
    // OK. Day 0, 30 December 1899, also appears unchanged instead of being moved up to the
    // minimum.
    dateTimePicker_->setMinimumDate(QDate(1800, 1, 1));
    AddCaptionedRow(physicalGrid, "BirthLabel", "Birth Date:", dateTimePicker_, 1);
    // The empty third column takes the spare width, which keeps the date control narrow.
    physicalGrid->setColumnStretch(2, 1);
    column->addWidget(physical);

    auto* infoGrid = new QGridLayout;
    addInfoMemo_ = new QPlainTextEdit(this);
    addInfoMemo_->setObjectName("AddInfoMemo");
    addInfoMemo_->setTabChangesFocus(true);
    auto* infoLabel = new QLabel("Additional Info:", this);
    infoLabel->setObjectName("AdditionalInfoLabel");
    infoLabel->setBuddy(addInfoMemo_);
    infoGrid->addWidget(infoLabel, 0, 0, Qt::AlignTop);
    infoGrid->addWidget(addInfoMemo_, 0, 1);
    column->addLayout(infoGrid, 1);

    // OK runs the checks first; accept() is called from there and not by the button.
    const DialogButtons buttons =
        AddOkCancelButtons(this, "OKBitBtn", "CancelBitBtn", "Cancel", [this] { OKBitBtnClick(); });
    column->addWidget(buttons.box);

    // These calls need the finished controls: the combo box is filled, the unit methods set labels
    // and hide or show the inches, and Translate searches by name.
    FillCountries();
    if (controller_.UseSIUnits())
        ShowSIUnits();
    else
        ShowUSUnits();
    Translate();
}

// Creates the box under the dialog; LeftAlignedRow later moves it into its row.
QSpinBox* TEditPersonForm::AddSpin(const char* name, SpinRange range, int designValue) {
    auto* spin = new ArrowSpinBox(this);
    spin->setObjectName(name);
    // The range comes before the value because setValue clamps to the range in force. With Qt's
    // default of 0 to 99, a height of 175 would end up as 99.
    spin->setRange(range.minimum, range.maximum);
    spin->setValue(designValue);
    return spin;
}

// Item i is text i of the controller's list, and ShowPerson and StorePerson rely on that. If the
// list changes, call this again before the next ShowPerson; the clear() keeps a repeated call from
// doubling the items.
void TEditPersonForm::FillCountries() {
    countryComboBox_->clear();
    for (const std::string& text : controller_.GetCountryTexts()) countryComboBox_->addItem(ToQString(text));
}

// Changes captions and visibility but converts no numbers. Choose the units before ShowPerson:
// after a later switch, a 175 loaded as centimetres would be read back as feet.
void TEditPersonForm::ShowSIUnits() {
    siUnits_ = true;
    inchUpDown_->hide();
    heightLabel_->setText(ToQString(TextCtrl::Instance().GetText("EditPersonForm", "_HeightSI")));
    weightLabel_->setText(ToQString(TextCtrl::Instance().GetText("EditPersonForm", "_WeightSI")));
}

void TEditPersonForm::ShowUSUnits() {
    siUnits_ = false;
    inchUpDown_->show();
    heightLabel_->setText(ToQString(TextCtrl::Instance().GetText("EditPersonForm", "_HeightUS")));
    weightLabel_->setText(ToQString(TextCtrl::Instance().GetText("EditPersonForm", "_WeightUS")));
}

void TEditPersonForm::Translate() {
    SetCaptionText(this, TextCtrl::Instance().GetText("EditPersonForm", "Caption"));
    // The height and weight labels are left out because their texts depend on the units and are
    // set by ShowSIUnits and ShowUSUnits.
    for (const char* name : {"GeneralGroupBox", "FirstNameLabel", "LastNameLabel", "StreetAddressLabel", "TownLabel",
                             "PostCodeLabel", "CountryLabel", "PhoneLabel", "EmailLabel", "PhysicalGroupBox",
                             "BirthLabel", "AdditionalInfoLabel", "SexLabel", "MaleRadioButton", "FemaleRadioButton"})
        TranslateControl("EditPersonForm", findChild<QWidget*>(name));
}

// Needs a non-null person. The values are computed in the current units and kept in shown_ for
// StorePerson. Any sex other than Female checks the Male button.
void TEditPersonForm::ShowPerson(const CIxoPerson* person) {
    shown_ = ValuesOfPerson(*person, siUnits_, controller_.GetCountryTexts());
    ShowLimited(firstNameEdit_, shown_.firstName, kFirstNameLength);
    ShowLimited(lastNameEdit_, shown_.lastName, kLastNameLength);
    ShowLimited(addressEdit_, shown_.streetAddress, kStreetAddressLength);
    ShowLimited(townEdit_, shown_.town, kTownLength);
    ShowLimited(postCodeEdit_, shown_.postCode, kPostCodeLength);
    ShowLimited(phoneEdit_, shown_.phone, kPhoneLength);
    ShowLimited(emailEdit_, shown_.email, kEMailLength);
    addInfoMemo_->setPlainText(ToQString(shown_.additionalInfo));
    (shown_.sex == SexChoice::Female ? femaleRadioButton_ : maleRadioButton_)->setChecked(true);
    dateTimePicker_->setDate(DateOf(shown_.dateOfBirth));
    // An index of -1 leaves the box without a choice, and Values() then returns -1 again.
    countryComboBox_->setCurrentIndex(shown_.countryIndex);
    heightUpDown_->setValue(shown_.height);
    inchUpDown_->setValue(shown_.inches);
    weightUpDown_->setValue(shown_.weight);
}

// Reads the controls as they stand, with no trimming or unit conversion: height and weight are in
// the units on display. The OK check and StorePerson both use it, so they judge and store the same
// contents.
PersonDialogValues TEditPersonForm::Values() const {
    PersonDialogValues v;
    v.firstName = S(firstNameEdit_->text());
    v.lastName = S(lastNameEdit_->text());
    v.streetAddress = S(addressEdit_->text());
    v.town = S(townEdit_->text());
    v.postCode = S(postCodeEdit_->text());
    v.phone = S(phoneEdit_->text());
    v.email = S(emailEdit_->text());
    v.additionalInfo = S(addInfoMemo_->toPlainText());
    v.countryIndex = countryComboBox_->currentIndex();
    // None results when neither button is checked, as in a form that has not yet shown a person.
    v.sex = femaleRadioButton_->isChecked() ? SexChoice::Female
            : maleRadioButton_->isChecked() ? SexChoice::Male
                                            : SexChoice::None;
    v.dateOfBirth = DayOf(dateTimePicker_->date());
    v.height = heightUpDown_->value();
    v.inches = inchUpDown_->value();
    v.weight = weightUpDown_->value();
    return v;
}

// Valid only after ShowPerson for the same person, with units and country list unchanged since.
// Passing both the loaded and the current values allows an edited field to be told from an
// untouched one.
bool TEditPersonForm::StorePerson(CIxoPerson* person) const {
    StorePersonValues(shown_, Values(), siUnits_, controller_.GetCountryTexts(), *person);
    return true;
}

void TEditPersonForm::OKBitBtnClick() {
    // A refused OK leaves the dialog open with everything the user typed.
    const TextCtrl& t = TextCtrl::Instance();
    // The current time is taken at each click, so a dialog left open past midnight is checked
    // against the new day.
    switch (CheckPersonOk(Values(), DateTime::Now())) {
        case PersonOkRefusal::EnterBothNames:
            UserPrompts::Instance().ShowInformation(t.GetText("EditPersonForm", "_EnterBothNames"));
            return;
        case PersonOkRefusal::ChooseGender:
            UserPrompts::Instance().ShowInformation(t.GetText("EditPersonForm", "_ChooseGender"));
            return;
        case PersonOkRefusal::BirthDateInFuture:
            UserPrompts::Instance().ShowInformation(t.GetText("EditPersonForm", "_BirthDateInFuture"));
            dateTimePicker_->setFocus();
            return;
        case PersonOkRefusal::BirthDateBefore1900:
            UserPrompts::Instance().ShowInformation(t.GetText("EditPersonForm", "_BirthDateBefore1900"));
            dateTimePicker_->setFocus();
            return;
        // Ends the modal run with Accepted, which is what makes Edit store the values.
        case PersonOkRefusal::None: accept(); return;
    }
}

// The form receives a reference to a controller still under construction. That works because the
// two methods it calls in its constructor do not touch form_, which is not set yet.
CIxoEditPersonCtrl::CIxoEditPersonCtrl() : form_(std::make_unique<TEditPersonForm>(nullptr, *this)) {}

CIxoEditPersonCtrl::~CIxoEditPersonCtrl() = default;

const std::vector<std::string>& CIxoEditPersonCtrl::GetCountryTexts() const {
    return DBLMapper::GetInstance().DisplayTexts();
}

// Only 2 selects feet and pounds; any other setting means metric. The form asks once, in its
// constructor, so a form already built keeps its units when the setting changes.
bool CIxoEditPersonCtrl::UseSIUnits() const { return Settings::Instance().GetSI() != 2; }

// The defaults go into the person before the dialog opens, so a new person keeps them even when
// the user cancels and false is returned.
bool CIxoEditPersonCtrl::Edit(CIxoPerson* person, bool isNew) {
    if (isNew) SetNewPersonDefaults(*person, DBLMapper::GetInstance().GetValue(Settings::Instance().GetCountry()));
    form_->ShowPerson(person);
    if (RunModal(*form_) != QDialog::Accepted) return false;
    return form_->StorePerson(person);
}
