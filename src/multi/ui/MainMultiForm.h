#pragma once
// The bar of a multi-ergometer test: the commands (start all, delayed
// start, save and analyse, close) and, when the ergometers run as rows, the
// column headings with the rows docked under them. The bar owns its
// controller: closing it deletes the controller, and the bar goes once the
// controller is gone.
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "multi/MultiBar.h"

class MainMultiBikeCtrl;

class TMainMultiForm : public QWidget, public MultiBar {
    Q_OBJECT
public:
    // No parent: a disabled main window would disable its child windows too.
    explicit TMainMultiForm(MainMultiBikeCtrl& controller);
    ~TMainMultiForm() override;

    void Show() override { show(); }
    void Close() override { close(); }
    void Repaint() override { repaint(); }
    void StopStartTimer() override { StartTimer.stop(); }
    void ControllerGone() override;
    void SetCaption(const std::string& caption) override;
    std::string Heading() const override { return TopPanel->text().toStdString(); }
    void SetWorkloadHeading(const std::string& text) override;
    void SetStartButtonsEnabled(bool enabled) override;
    void SetSaveEnabled(bool enabled) override { SaveSpeedButton->setEnabled(enabled); }
    ScreenRect Geometry() const override;
    // Its laid-out height, also before the bar was first shown.
    int LabelPanelHeight() const override { return std::max(23, LabelPanel->sizeHint().height()); }
    void PlaceAsStrip(const ScreenRect& rect) override;
    void PlaceAsStack(const ScreenRect& rect, bool borgColumn) override;

    // Docks an ergometer's row under the headings, in the order of the rows.
    void AddRow(QWidget* row);
    MainMultiBikeCtrl* Controller() const { return controller_; }
    int DelayedStartCounter() const { return counter_; }

    QLabel* TopPanel;
    QFrame *BackPanel, *LabelPanel;
    QToolButton *StartSpeedButton, *DelayStartSpeedButton, *SaveSpeedButton, *CancelSpeedButton;
    QLabel *ErgometerLabel, *PersonLabel, *TheTimeLabel, *TopHRLabel, *TopSpeedLabel, *TopWorkloadLabel,
        *TheBorgLabel;
    QTimer StartTimer;

public Q_SLOTS:
    void StartSpeedButtonClick();
    void DelayStartSpeedButtonClick();
    void StartTimerTimer();
    void SaveSpeedButtonClick();
    void CancelSpeedButtonClick() { close(); }
    // Brings the ergometers' windows forward once the activation is over.
    void FormActivate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Build();
    void TranslateTexts();
    // The headings take the columns the rows take.
    void ApplyColumns();
    void Place(const ScreenRect& rect);

    MainMultiBikeCtrl* controller_;
    int counter_ = 0;
    QWidget* personGap_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    bool activatePending_ = false;
};
