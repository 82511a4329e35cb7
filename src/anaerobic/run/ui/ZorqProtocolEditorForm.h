#pragma once
// The editor of one anaerobic protocol: a new one, or a copy of a listed one
// that Save writes back through the data manager. Close discards every edit.
#include <QDialog>

#include "data/anaerobic/IxoTesvalZorqProtocol.h"

class BrakeWeightInput;
class CIxoBDataManager;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class RadioGroup;

class TTesvalZorqProtocolEditorForm : public QDialog {
    Q_OBJECT
public:
    // `protocol`: the listed protocol to edit (read only), or null for a new one.
    TTesvalZorqProtocolEditorForm(QWidget* owner, const CIxoTesvalZorqProtocol* protocol,
                                  CIxoBDataManager& data);

    void AddBitBtnClick();
    // Runs the bout editor (RunModal) for the selected bout.
    void UpdateBitBtnClick();
    void RemoveBitBtnClick();
    // Stores the protocol; the window closes only when it was stored.
    void SaveBitBtnClick();

    const CIxoTesvalZorqProtocol& Protocol() const { return protocol_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* CreatorEdit() const { return creator_; }
    QPlainTextEdit* InfoMemo() const { return info_; }
    QTreeWidget* BoutListView() const { return bouts_; }
    QLabel* CountLabel() const { return count_; }
    RadioGroup* WeightRadioGroup() const { return weightType_; }
    BrakeWeightInput* Weight() const { return weight_; }
    QSpinBox* DurationCSpinEdit() const { return duration_; }
    QSpinBox* RestDurationCSpinEdit() const { return rest_; }
    QCheckBox* RestPedalCheckBox() const { return restPedal_; }
    RadioGroup* StartTimerRadioGroup() const { return startType_; }
    QSpinBox* RpmCSpinEdit() const { return rpm_; }
    QPushButton* AddBitBtn() const { return add_; }
    QPushButton* UpdateBitBtn() const { return update_; }
    QPushButton* RemoveBitBtn() const { return remove_; }
    QPushButton* SaveBitBtn() const { return save_; }
    QPushButton* CloseBitBtn() const { return close_; }

private:
    QGroupBox* BuildInformation();
    QGroupBox* BuildBoutList();
    QGroupBox* BuildBoutEditing();
    QWidget* BuildTiming();
    void TranslateTexts();
    void ShowProtocol();
    void FillBoutList();
    void WeightRadioGroupClick();
    void BoutListViewSelectItem();
    void UpdateSaveAndCount();
    int BrakeType() const;

    CIxoBDataManager& data_;
    CIxoTesvalZorqProtocol protocol_;
    const bool editing_;
    QLineEdit* name_;
    QLineEdit* creator_;
    QPlainTextEdit* info_;
    QTreeWidget* bouts_;
    QLabel* count_;
    RadioGroup* weightType_;
    BrakeWeightInput* weight_;
    QPushButton* add_;
    QPushButton* update_;
    QPushButton* remove_;
    QSpinBox* duration_;
    QSpinBox* rest_;
    QCheckBox* restPedal_;
    RadioGroup* startType_;
    QSpinBox* rpm_;
    QPushButton* save_;
    QPushButton* close_;
};
