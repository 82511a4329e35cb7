#pragma once
// The dialog in which the operator records a test done without the program
// for the selected person: Åstrand, WHO, YMCA or incremental. The results are
// shown while typing; "Add Test" stores the test and closes only when the
// store succeeded.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <array>
#include <utility>

#include "exercise/frame/ManualTestEntry.h"

class QGridLayout;
class UiServices;
struct WindowContext;

class TAddTestForm : public QDialog {
    Q_OBJECT
public:
    // Keeps a copy of the person; boxes go through `ui`.
    TAddTestForm(QWidget* owner, const CIxoPerson& person, UiServices& ui, CIxoBDataManager& data = *GetDataManager(),
                 const std::string& dataFolder = {});

    QSpinBox* MaxHRCSpinEdit;
    QLabel* WeightLabel;
    QSpinBox* WeightCSpinEdit;
    QDateEdit* TestDateTimePicker;
    QLineEdit* SupervisorEdit;
    QPlainTextEdit* AddInfoMemo;
    QTabWidget* TestTypePageControl;
    QComboBox* AWorkloadComboBox;
    QSpinBox* ARateCSpinEdit;
    QSpinBox* ATestTimeCSpinEdit;
    std::array<QSpinBox*, 3> WPowerCSpinEdit;
    std::array<QSpinBox*, 3> WRateCSpinEdit;
    std::array<QSpinBox*, 2> YWorkloadCSpinEdit;  // levels 2 and 3
    std::array<QSpinBox*, 3> YRateCSpinEdit;
    QCheckBox* Passed3CheckBox;
    std::array<QSpinBox*, 3> IPowerCSpinEdit;
    std::array<QSpinBox*, 3> IRateCSpinEdit;
    QLabel* ProtocolLabel;
    QMenu* ProtocolPopup;
    QLineEdit* VO2Edit;
    QLineEdit* VO2mlkgminEdit;
    QLineEdit* ClassifyEdit;
    QFrame* ClassifyPanel;
    QPushButton* OKBitBtn;
    QPushButton* CancelBitBtn;

    void FormShow();
    void OnCalculateResultChange();
    void TestDateTimePickerChange();
    void OKBitBtnClick();
    void ProtocolLabelClick();
    void ProtocolPopupClick(int protocolId);

    ManualTestKind GetActiveKind() const;
    // The incremental protocol chosen, -1 for none.
    int ChosenProtocolId() const { return protocolId_; }
    // What the boxes hold, as the calculation and the store take it.
    ManualTestValues Values() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommonPart(QGroupBox* group);
    QWidget* BuildAstrandPage();
    QWidget* BuildWhoPage();
    QWidget* BuildYmcaPage();
    QWidget* BuildIncrementalPage();
    QWidget* BuildResults();
    void FillProtocolMenu();
    void TranslateForm();
    void UpdateMaxHr();
    void PrepareAstrandPage();
    void Calculate(ManualTestKind kind);
    bool SaveTest(ManualTestKind kind);
    // The WHO and incremental pages' three levels, boxes named after `prefix`.
    void AddLevelRows(QWidget* page, QGridLayout* grid, const QString& prefix,
                      const std::array<const char*, 3>& levelTexts, std::array<QSpinBox*, 3>& powers,
                      std::array<QSpinBox*, 3>& rates);
    static std::pair<QWidget*, QGridLayout*> NewPage(const char* name);
    static QLineEdit* NewEdit(QWidget* parent, const char* name);
    QSpinBox* NewSpin(QWidget* parent, const QString& name, int minimum, int maximum, int value, int step = 1);
    QLabel* NewLabel(QWidget* parent, const QString& name, const char* text);

    ManualTestEntry entry_;
    UiServices& ui_;
    CIxoBDataManager& data_;
    int protocolId_ = -1;
    bool metric_ = true;
    bool shown_ = false;
    double timeOfDay_ = 0;  // when the dialog was shown: the stored test's time
    std::vector<QWidget*> translated_;
    std::vector<QWidget*> enterSwallowers_;
};

// The factory's entry: the dialog for context.person, owned by context.owner.
int RunAddTestForm(WindowContext& context);
