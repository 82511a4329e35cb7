#pragma once
// What a guided test's script asks of its window. The mechanical ergometers
// have no data link, so the window only keeps the time, shows what to do and
// takes what the operator types; the scripts decide every step.
#include <string>

enum class GuidedPicture { Pedalling, HeartRate, Still, Prepare };

// The two typed values: the heart rate and (WHO only) the workload in watts.
enum class GuidedEntry { HeartRate, Workload };

class GuidedView {
public:
    virtual ~GuidedView() = default;

    // The instruction box.
    virtual void ClearInfo() = 0;
    virtual void AddInfo(const std::string& line) = 0;
    // The entry countdown from `seconds` with its text; a comment ends it.
    virtual void StartCountdown(int seconds, const std::string& text) = 0;
    virtual void ShowComment(const std::string& text) = 0;
    virtual void ShowPicture(GuidedPicture picture) = 0;
    virtual void StopPictures() = 0;

    // One alarm at a time; the clock reports it once per arming.
    virtual void SetAlarm(int minute, int second) = 0;
    virtual void StartClock() = 0;
    virtual void StopClock() = 0;
    // The metronome beats only while it runs; without one nothing happens.
    virtual void RunPacer(bool run) = 0;
    virtual void HidePacer() = 0;

    // The text typed into an entry edit.
    virtual std::string EntryText(GuidedEntry entry) const = 0;
    // Switches an entry off, or on over low..high starting at `position`.
    virtual void SetEntry(GuidedEntry entry, bool on, int low, int high, int position) = 0;
    virtual void ClearEntry(GuidedEntry entry) = 0;
    // The pendulum force to set, and whether its edit is enabled.
    virtual void ShowForce(const std::string& text) = 0;
    virtual void EnableForce(bool enabled) = 0;
    // One row of the results grid (row 1 is the first below the header); an
    // empty first text keeps the row's own caption.
    virtual void ShowRow(int row, const std::string& first, const std::string& second,
                         const std::string& third) = 0;
    // The arrow beside the grid row being run; 0 hides it.
    virtual void ShowIndicator(int row) = 0;

    // An error box titled with the application title.
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
    // The window closes with nothing stored.
    virtual void CloseAborted() = 0;
    // The test-info dialog; UTF-8 texts.
    virtual void AskTestInfo(std::string& supervisor, std::string& additionalInfo) = 0;
    // The control button becomes the Analyze button.
    virtual void ShowAnalyzeButton() = 0;
};
