#pragma once
// The common window of the guided tests on the R10E/R20E ergometers, which
// have no data link: the clock and its alarms, the instruction box, the entry
// countdown, the pictures, the metronome lamp with its beep and the control
// button. The test itself is the script's (src/guided/); a kind's window adds
// its own controls to ScriptArea and builds its script once the test settings
// dialog has run.
//
// Seams for tests: the constructor's clock drives the clock face and the
// metronome (move it, then call Clock->Timer().OnInternalTimer() for a second
// or CIxoTimerDriver::Reschedule for a beat), SetDialogRunner answers every
// modal dialog, and boxes go through UserPrompts.
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <map>
#include <memory>
#include <string>

#include "data/IxoPerson.h"
#include "data/IxoTestSettings.h"
#include "exercise/frame/RunRecords.h"
#include "exercise/frame/ui/DialogRunner.h"
#include "exercise/frame/ui/IxoTimerDriver.h"
#include "guided/GuidedScript.h"

class MainWindowAccess;
class QBoxLayout;
class QGridLayout;
class TClock;
class TGuidedEntryEdit;
struct WindowContext;
enum class TestKind : int;
namespace run_window_parts {
class RunWindowCloseGuard;
}

class TTesvalR20BaseTestForm : public QDialog, public virtual GuidedView {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 699, kMinimumHeight = 466;

    // Works on a copy of context.person. `pictureFolder` holds the pictures
    // (the program's Images folder when empty).
    TTesvalR20BaseTestForm(WindowContext& context, CIxoTimer::Clock clock = {},
                           std::string pictureFolder = {});
    ~TTesvalR20BaseTestForm() override;

    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    // The compact test settings dialog over the window's person, the settings
    // row stored, then the speed, the metronome and the caption. Before the window shows.
    void RunTestSettings();

    bool SoundOn() const { return soundOn_; }
    bool PicturesMissing() const { return picturesMissing_; }
    // Null while the metronome is off.
    CIxoTimerDriver* Pacer() const { return pacer_.get(); }
    const CIxoPerson& WindowPerson() const { return person_; }
    const TestSettings& RunSettings() const { return runSettings_; }
    GuidedRunSettings ScriptSettings() const { return {testSettings_.RPM, personData_.MaxHr}; }

    QGroupBox* ClockGroupBox;
    TClock* Clock;
    QLineEdit* TimeEdit;
    QPlainTextEdit* InfoMemo;
    QProgressBar* EnterProgressBar;
    QLabel* TimeCommentLabel;
    QLabel* Image;
    QGroupBox* PacerGroupBox;
    QFrame* PacerRedShape;
    QFrame* PacerLimeShape;
    QPushButton* ControlBitBtn;
    QPushButton* AbortBitBtn;
    QLineEdit* SpeedEdit;
    QLineEdit* SelectedWorkloadEdit;
    QTableWidget* InfoStringGrid = nullptr;

public Q_SLOTS:
    void ControlBitBtnClick();
    void PacerGroupBoxClick();
    void done(int result) override;

    // GuidedView
public:
    void ClearInfo() override;
    void AddInfo(const std::string& line) override;
    void StartCountdown(int seconds, const std::string& text) override;
    void ShowComment(const std::string& text) override;
    void ShowPicture(GuidedPicture picture) override;
    void StopPictures() override;
    void SetAlarm(int minute, int second) override;
    void StartClock() override;
    void StopClock() override;
    void RunPacer(bool run) override;
    void HidePacer() override;
    std::string EntryText(GuidedEntry entry) const override;
    void SetEntry(GuidedEntry entry, bool on, int low, int high, int position) override;
    void ClearEntry(GuidedEntry entry) override;
    void ShowForce(const std::string& text) override;
    void EnableForce(bool enabled) override;
    void ShowRow(int row, const std::string& first, const std::string& second,
                 const std::string& third) override;
    void ShowIndicator(int row) override;
    void ShowError(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    void CloseAborted() override;
    void AskTestInfo(std::string& supervisor, std::string& additionalInfo) override;
    void ShowAnalyzeButton() override;

protected:
    // The kind's script; null until the kind's window has built it.
    virtual GuidedScript* Script() = 0;
    virtual std::string CaptionFormat() const = 0;
    // The kind's analysis window on the stored record.
    virtual void Analyze() = 0;
    // The analysis window of the window person's stored test of `kind`.
    void OpenAnalysis(TestKind kind, int testId);

    // The kind's controls go here, left of the instructions.
    QBoxLayout* ScriptArea() const { return scriptArea_; }
    QBoxLayout* ButtonRow() const { return buttonRow_; }
    // Under the clock: the results grid.
    QBoxLayout* SideArea() const { return sideArea_; }
    // A label and a read-only edit on one row of `grid`.
    QLineEdit* AddValueRow(QGridLayout* grid, int row, QLabel* label, const QString& text);
    // An entry with its label in a raised panel, registered for the script.
    QFrame* AddEntryPanel(GuidedEntry entry, QLabel* label, TGuidedEntryEdit*& edit);
    // The results grid: a header row and `rows` rows, the indicator in the row header.
    void changeEvent(QEvent* event) override;
    QTableWidget* AddGrid(int rows, const std::string& minute, const std::string& force,
                          const std::string& heartRate, const std::vector<QString>& firstColumn = {});

private:
    void BuildControls();
    void LoadPictures(const std::string& folder);
    void OnEverySecond(int minute, int second);
    void OnAlarm();
    void OnPacerTick();
    void ShowPixmap(const QImage& background, const QImage* heart, bool banner);
    void StopPacer();
    // The grid shows its three columns whole, at every font.
    void FitGridWidth();
    void FitValueEdits();

    CIxoPerson person_;
    MainWindowAccess* mainWindow_;
    CIxoTimer::Clock clockSource_;
    DialogRunner runDialog_ = RunDialogModally;
    CIxoTestSettings testSettings_;
    TestSettings runSettings_;
    TestPersonData personData_;
    bool soundOn_ = true;
    bool picturesMissing_ = false;
    GuidedPicture pictureMode_ = GuidedPicture::Still;
    bool picturesRunning_ = false;
    int pictureSeconds_ = 0;
    int countdown_ = 0;
    int alarmMinute_ = 0, alarmSecond_ = 0;
    bool alarmArmed_ = false;
    QImage pedalFrame1_, pedalFrame2_, heartBackground_, heartEntry_, heartPrepare_, banner_;
    QIcon analyzeGlyph_;
    std::unique_ptr<CIxoTimerDriver> pacer_;
    QBoxLayout* scriptArea_ = nullptr;
    QBoxLayout* buttonRow_ = nullptr;
    QBoxLayout* sideArea_ = nullptr;
    std::map<GuidedEntry, std::pair<QFrame*, TGuidedEntryEdit*>> entries_;
    run_window_parts::RunWindowCloseGuard* closeGuard_ = nullptr;
};
