#pragma once
// The settings dialog: serial port, company lines, units, language, the age
// ranges of the maximal-heart-rate formulas, defaults for new persons, report
// type and flywheel. OK stores into Settings and saves "Settings.ini"; a new
// language takes effect at once, even when the dialog is cancelled.
#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class Settings;
class WindowRunner;
struct WindowContext;

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    // `windows` opens the port-search and inertia dialogs.
    TSettingsForm(QWidget* owner, const WindowRunner& windows);

    void FormShow();
    void OkBitBtnClick();
    void FormulaCheckBoxClick(int formula);  // 0..2
    void LanguageListChange(int index);
    void AdvancedSerialSearch();
    void SearchSerialButtonClick();
    void ChangeInertiaButtonClick();
    void MagnetUpDownClick();
    // The first line says why the dialog opened by itself at the first start.
    void ShowFirstStart();

    QTabWidget* PageControl() const { return pages_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Formula {
        QCheckBox* check;
        QLineEdit* low;
        QLabel* dash;
        QLineEdit* high;
    };

    QWidget* BuildBikesPage();
    QWidget* BuildGeneralPage();
    QWidget* BuildMaxHrPage();
    QWidget* BuildAerobicPage();
    QWidget* BuildAnaerobicPage();
    void TranslateForm();
    void FillCountryList();
    void FillLanguageList();
    void FillPortList();
    void ShowMaxHrRanges();
    bool CheckMaxHrRanges();
    void ShowFormula(int formula, bool shown);
    void SwallowEnter(QWidget* control);

    Settings& settings_;
    const WindowRunner& windows_;
    double samplingFraction_ = 0;

    QTabWidget* pages_;
    QComboBox* comPortComboBox_;
    QLineEdit* userEdit_;
    QLineEdit* phoneEdit_;
    QGroupBox* unitsRadioGroup_;
    QButtonGroup* unitsButtons_;
    QComboBox* languageList_;
    std::array<Formula, 3> formulas_;
    QComboBox* countryComboBox_;
    QLineEdit* defaultSupervisorNameEdit_;
    QComboBox* reportTypeComboBox_;
    QGroupBox* flywheelRadioGroup_;
    QButtonGroup* flywheelButtons_;
    QLineEdit* inertiaEdit_;
    QSpinBox* magnetUpDown_;
    QLabel* samplingLabel_;
    QCheckBox* printGraphsCheckBox_;
    QCheckBox* oldSchoolCheckBox_;
    QLabel* firstStartLabel_;
    QPushButton* okBitBtn_;
    QPushButton* cancelBitBtn_;
};

// The window factory's entry.
int RunSettings(WindowContext& context, const WindowRunner& windows);
