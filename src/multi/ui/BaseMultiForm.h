#pragma once
// The Qt panel of one ergometer in a multi-ergometer test: the person strip,
// the three value columns, the Borg box, the cadence lamps, the workload
// buttons, the clock and the person-settings and test-information boxes. It
// holds the controls and the 500 ms beat every layout shares; a layout (a
// separate window or a row of the bar) arranges them and draws the rest.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>

#include "exercise/frame/IxoTimer.h"
#include "multi/MultiPanel.h"

class CIxoTimerDriver;

class TBaseMultiForm : public QWidget, public MultiPanel {
    Q_OBJECT
public:
    // No parent: a disabled main window would disable its child windows too.
    TBaseMultiForm(PanelOwner& controller, CIxoTimer::Clock clock = {});
    ~TBaseMultiForm() override;

    // Everything that concerns the test stays in the controller; the person
    // strip's state is shown by its colour.
    void UpdateReadings(int rpm, int heartRate, int powerTimesSix, int force, int seconds, int display,
                        bool inCooldown) override;
    void StopTimers() override;

    void SetPortText(const std::string& port) override;
    void SetPersonText(const std::string& name) override;
    void LockPerson() override;
    void SetStrip(PanelStrip strip) override;
    void SetPersonMenu(const std::vector<PersonMenuGroup>& groups) override;
    void SetProtocolMenu(const std::vector<MenuEntry>& protocols) override;
    void ShowPersonSettings(bool shown) override;
    void EnablePersonSettings() override;
    int SeatHeight() const override { return SeatHeightUpDown->value(); }
    void SetSeatHeight(int centimetres) override;
    int MaxHeartRate() const override { return MaxHrUpDown->value(); }
    void SetMaxHeartRate(int bpm) override;
    int MetronomeRpm() const override { return MetronomUpDown->value(); }
    void SetMetronomeRpm(int rpm) override;
    void ShowProtocolChoice() override;
    void SetProtocolText(const std::string& name) override;
    void HideChoices() override;
    void SetWorkloadButtonsEnabled(bool enabled) override;
    void SetWorkloadButtonsVisible(bool visible) override;
    void SetStopEnabled(bool enabled) override { StopSpeedButton->setEnabled(enabled); }
    void ShowBorgColumn(bool shown) override { BorgPanel->setVisible(shown); }
    void SetBorgHeading(const std::string& text) override;
    void SetBorgHeadingEnabled(bool enabled) override { TheBorgLabel->setEnabled(enabled); }
    void SetBorgBoxEnabled(bool enabled) override { BorgComboBox->setEnabled(enabled); }
    bool IsBorgBoxEnabled() const override { return BorgComboBox->isEnabled(); }
    int BorgIndex() const override { return BorgComboBox->currentIndex(); }
    void SetBorgHighlighted(bool highlighted) override;
    void SetHeartRateAlarm(bool alarm) override;
    void ShowLiveReadings(int heartRate, int rpm) override;
    void ShowSavePanel() override { SavePanel->show(); }
    std::string Supervisor() const override { return SupervisorEdit->text().toStdString(); }
    std::string AdditionalInfo() const override { return AdditionalInfoMemo->toPlainText().toStdString(); }
    ScreenRect DesignGeometry() const override;
    void Place(const ScreenRect& rect) override;
    void Show() override { show(); }
    void BringToFront() override { raise(); }

    // The beat running now, if any.
    CIxoTimerDriver* Beat() const { return beat_.get(); }
    const QTimer& AdjustTimer() const { return adjustTimer_; }
    // The lamps from left to right; index = position + 3, the right centre lamp last.
    const std::array<QFrame*, 7>& Lamps() const { return lamps_; }

    QFrame* BackPanel;
    QFrame* PersonPanel;
    QLabel* PersonLabel;
    QLabel* ComLabel;
    QToolButton* StopSpeedButton;
    QLabel *TopHRLabel, *TopSpeedLabel, *TopWorkloadLabel;
    QLabel *HRLabel, *RpmLabel, *AdjustedWorkloadLabel;
    QLabel* TheBorgLabel;
    QFrame* BorgPanel;
    QComboBox* BorgComboBox;
    QFrame* RightMetronomeShape;
    QToolButton *MinusBitBtn, *PlusBitBtn;
    QLabel *TheTimeLabel, *TimeLabel;
    QFrame* SavePanel;
    QLineEdit* SupervisorEdit;
    QPlainTextEdit* AdditionalInfoMemo;
    QFrame* PersonSettingsPanel;
    QSpinBox *SeatHeightUpDown, *MaxHrUpDown, *MetronomUpDown;
    QLabel* ProtocolLabel;
    QMenu* PopupMenu;
    QMenu* ProtocolPopupMenu;

public Q_SLOTS:
    void PlusBitBtnMouseDown() { WorkloadButtonDown(true); }
    void MinusBitBtnMouseDown() { WorkloadButtonDown(false); }
    void BitBtnMouseUp();
    void AdjustTimerTimer();
    void PersonLabelClick() { PopUnder(*PopupMenu, *PersonLabel); }
    void ProtocolLabelClick() { PopUnder(*ProtocolPopupMenu, *ProtocolLabel); }
    void StopSpeedButtonClick();
    // Only a change the operator made is the controller's to take.
    virtual void MaxHrUpDownClick();

protected:
    void ReplaceTimer(bool test) override;
    void ShowWorkloadValue(unsigned value) override;
    void ShowLamp(int position) override;
    void BlankReadings() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The row of eight lamps, 1 px apart, for a layout to place.
    QWidget* LampRow() const { return lampRow_; }
    // The design font sizes in points scaled by the user's font.
    static double ScaledPoints(int designPoints);

private:
    void BuildPersonStrip();
    void BuildValueColumns();
    void BuildWorkloadStrip();
    void BuildClock();
    void BuildSavePanel();
    void BuildPersonSettings();
    void TranslateTexts();
    void WorkloadButtonDown(bool up);
    void StopBeat();
    void PopUnder(QMenu& menu, const QLabel& label);
    void FillTextColour(QWidget* widget, const QColor& background);

    CIxoTimer::Clock clock_;
    std::unique_ptr<CIxoTimerDriver> beat_;
    QTimer adjustTimer_;
    QWidget* lampRow_ = nullptr;
    std::array<QFrame*, 7> lamps_{};
    bool personLocked_ = false;
};
