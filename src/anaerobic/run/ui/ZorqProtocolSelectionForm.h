#pragma once
// The first step of an anaerobic test: the person's anaerobic settings
// (weight, seat height, start foot), the bike's port with a live test of what
// arrives on it, and the protocol list with Create, Edit and Delete. Continue
// stores the settings and leaves with the selected protocol; Close leaves
// without one.
#include <QDialog>
#include <functional>
#include <memory>

#include "data/anaerobic/IxoTesvalZorqTestSettings.h"
#include "exercise/frame/IxoTimer.h"

class CIxoBDataManager;
class CIxoPerson;
class CIxoTesvalZorqProtocol;
class CIxoTimerDriver;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class SerialPortLister;
class ZorqPortProbe;

class TTesvalZorqProtocolSelectionForm : public QDialog {
    Q_OBJECT
public:
    // Opens the protocol editor modally on a listed protocol, or on none to create one.
    using EditorRunner = std::function<void(QWidget* parent, const CIxoTesvalZorqProtocol* protocol)>;

    // The person and data manager are not owned; `ports` lists the present
    // serial ports. A test may give the port test's timer its own clock.
    TTesvalZorqProtocolSelectionForm(QWidget* owner, CIxoPerson& person, CIxoBDataManager& data,
                                     SerialPortLister& ports, CIxoTimer::Clock clock = {});
    ~TTesvalZorqProtocolSelectionForm() override;

    void SetEditorRunner(EditorRunner runner) { editor_ = std::move(runner); }
    // The listed protocol of the selected row; null when none is selected.
    CIxoTesvalZorqProtocol* GetSelectedProtocol() const;
    // The settings as read at the start, or as Continue stored them.
    const CIxoTesvalZorqTestSettings& TestSettings() const { return settings_; }

    void ContinueBitBtnClick();
    void CloseBitBtnClick();
    void AddBitBtnClick();
    void EditBitBtnClick();
    void DeleteBitBtnClick();
    void ProtocolListViewChange();
    void ProtocolListViewColumnClick(int column);
    void COMComboBoxChange();
    void PortTimerTimer();

    QLabel* NameLabel() const { return nameLabel_; }
    QLabel* AgeLabel() const { return ageLabel_; }
    QSpinBox* KgCSpinEdit() const { return kg_; }
    QSpinBox* GramCSpinEdit() const { return grams_; }
    QSpinBox* SeatCSpinEdit() const { return seat_; }
    QRadioButton* LeftRadioButton() const { return left_; }
    QRadioButton* RightRadioButton() const { return right_; }
    QLabel* StatusLabel() const { return status_; }
    QComboBox* COMComboBox() const { return ports_; }
    QLabel* MagnetLabel() const { return magnets_; }
    QLabel* VariableLabel() const { return variable_; }
    QLabel* InertiaLabel() const { return inertia_; }
    QTreeWidget* ProtocolListView() const { return list_; }
    QLabel* StartTypeLabel() const { return startType_; }
    QLabel* BoutsLabel() const { return bouts_; }
    QLabel* BoutDurationLabel() const { return boutDuration_; }
    QLabel* BrakesLabel() const { return brakes_; }
    QLabel* RestTimeLabel() const { return restTime_; }
    QLabel* RestPedalingLabel() const { return restPedaling_; }
    QLabel* EmptyListLabel() const { return emptyList_; }
    QPushButton* AddBitBtn() const { return add_; }
    QPushButton* EditBitBtn() const { return edit_; }
    QPushButton* DeleteBitBtn() const { return delete_; }
    QPushButton* ContinueBitBtn() const { return continue_; }
    QPushButton* CloseBitBtn() const { return close_; }
    CIxoTimerDriver& PortBeat() const { return *portTimer_; }

private:
    QWidget* BuildPersonBox();
    QWidget* BuildConnectionBox();
    QWidget* BuildProtocolBox();
    void Translate();
    void ShowPerson();
    void FillProtocolList();
    void FillPortList();
    void OpenTestPort();
    void StorePort();
    void SortList();

    CIxoPerson& person_;
    CIxoBDataManager& data_;
    SerialPortLister& portLister_;
    CIxoTesvalZorqTestSettings settings_;
    bool settingsFound_;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    EditorRunner editor_;
    std::unique_ptr<ZorqPortProbe> probe_;
    std::unique_ptr<CIxoTimerDriver> portTimer_;

    QLabel* nameLabel_;
    QLabel* ageLabel_;
    QSpinBox* kg_;
    QSpinBox* grams_;
    QSpinBox* seat_;
    QRadioButton* left_;
    QRadioButton* right_;
    QLabel* status_;
    QComboBox* ports_;
    QLabel* magnets_;
    QLabel* variable_;
    QLabel* inertia_;
    QTreeWidget* list_;
    QLabel* emptyList_;
    QLabel* startType_;
    QLabel* bouts_;
    QLabel* boutDuration_;
    QLabel* brakes_;
    QLabel* restTime_;
    QLabel* restPedaling_;
    QList<QWidget*> restRows_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* continue_;
    QPushButton* close_;
};
