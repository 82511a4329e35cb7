#pragma once
// The dialog that opens a multi-ergometer test: the test kind, start delay,
// window style, cool-down and Borg options, the manual mode and the ticked
// serial ports. Closing it, by OK or Cancel, stores the options shown.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <string>
#include <vector>

#include "multi/MultiSettingsChoice.h"

class RadioGroup;
class SerialPortLister;

class TMultiSettingsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClosedHeight = 470;
    static constexpr int kOpenHeight = 616;
    static constexpr int kModeBoxHeight = 125;

    // Lists the ports of `ports` and loads the options from the settings.
    explicit TMultiSettingsForm(SerialPortLister& ports, QWidget* parent = nullptr);

    // Filled by OK: the ticked rows' port and device names, in row order.
    const std::vector<std::string>& ChosenPorts() const { return chosenPorts_; }
    const std::vector<std::string>& ChosenDevices() const { return chosenDevices_; }
    // What the dialog shows; the kind is Åstrand when no kind button is down.
    MultiChoice Shown() const;
    // The kind whose button is down, or -1.
    int KindIndex() const;
    // The dialog's own height, which the slide sets (the layout never shrinks below it).
    int DialogHeight() const { return dialogHeight_; }
    int ModeBoxHeight() const { return modeBox_; }
    bool ModeBoxShown() const;

    QGroupBox *ProtocolGroupBox, *TestSettingsGroupBox, *ErgometersGroupBox;
    std::array<QToolButton*, 5> KindButtons{};
    QSpinBox *DelayUpDown, *UpDown;
    QCheckBox *ViewCheckBox, *CooldownCheckBox, *BorgCheckBox;
    RadioGroup* ModeRadioGroup;
    QTreeWidget* SerialDrawTree;
    QPushButton *ManuallyRefresh, *OkBitBtn, *CancelBitBtn;
    QTimer SlideTimer;

public Q_SLOTS:
    void SpeedButtonClick(int kind);
    void SlideTimerTimer();
    void ManuallyRefreshClick();
    void OkBitBtnClick();
    void CancelBitBtnClick() { reject(); }

protected:
    void done(int result) override;

private:
    void Build();
    void TranslateTexts();
    void LoadOptions();
    void SetModeBox(int height, bool shown);
    void SetDialogHeight(int height);
    void FormClose();

    SerialPortLister& ports_;
    std::vector<std::string> chosenPorts_, chosenDevices_;
    bool expanding_ = false;
    int dialogHeight_ = kClosedHeight;
    bool closed_ = false;
    int modeBox_ = 0;
};
