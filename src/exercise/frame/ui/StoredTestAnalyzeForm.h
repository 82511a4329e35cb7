#pragma once
// The analysis window of one stored aerobic test: what every kind shows,
// prints, copies and edits alike on the base window's pages. A kind's window
// builds its Analyze page controls, makes its own record copy with the person
// from AdoptPerson and its calculator over the copy, then calls Start; it
// fills its Analyze page and gives its texts, its report and its clipboard
// text. The WHO window is the model of a kind's window.
//
// Display order of ShowTest: person, test information, Borg grid, sample
// grid, tags and the tag up-down's range, signals, test chart (these only
// while the sample pages are there), the kind's Analyze page, the result
// note, cool-down drop and the maximal-heart-rate lines. What a kind does otherwise is a hook below.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "data/TestKind.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class StoredTestAnalyze;

class StoredTestAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // What the tag memo shows after Save.
    enum class MemoAfterSave {
        Typed,   // what was typed
        Stored,  // the stored form of the tag once it was stored
        // The stored tag of the row even when the save failed: an edit of a
        // stored tag that could not be stored is undone in the memo too.
        StoredEvenAfterFailure,
    };
    // Which cool-down the test chart shades and the drop measures, for a test
    // whose additional information says "Cool Down on.".
    enum class Cooldown {
        None,            // the kind shows none (or draws its own)
        AfterMainPhase,  // from MainPhaseEnd to the newest sample (analyze_frame::CooldownAfter)
        LastMinute,      // the samples after the last whole minute (analyze_frame::CooldownSpan)
    };
    // What differs between the kinds apart from their pages and texts.
    struct Kind {
        const char* tableName;  // TestKindOf<Record>::table: the tags' and signals' table
        TestKind testKind;      // for the data manager's last-used list
        double powerFactor;     // a sample's power as shown: 1 (W) or 6 (kpm/min)
        BirthDayDigits birthDay;
        const char* dateOfTestFormat;  // Format::DateTimeWith's format of DateOfTestEdit
        int borgRows;                  // the Borg grid's rows before the ratings, header included
        int spareSampleRows;           // empty rows below the last sample
        MemoAfterSave memoAfterSave;
        Cooldown cooldown;
        bool maxHrLines;  // the test chart shows the maximal heart rate and 75 % of it
        // Tests of the kind may be entered by hand: such a test (Recorded 0)
        // has no samples, and its window no Test Data and Test Graph pages.
        bool enteredByHand;
        // The window opens on its Analyze page (else on the Test Data page,
        // while it has one).
        bool opensOnAnalyzePage;
        const char* analyzeChartPicture;  // the report's picture of AnalyzeChart
    };
    // The kind's language texts the shared code shows.
    enum class KindText {
        Caption,
        WeightMetric,
        TestWeightMetric,
        WeightPounds,
        TestWeightPounds,
        TestType,
        OutOfTable,
        NoPrinter
    };

    ~StoredTestAnalyzeForm() override;

    // Fills every page from the test copy and the calculator; a second run
    // shows the same with the current signals.
    void ShowTest();

    // The report as PrintReport prints it, the charts drawn into it.
    report::Report BuildReport();
    // Prints the report, or without a printer shows it in the preview for a
    // PDF; when printing fails the kind's "no printer" text says so.
    void PrintReport() override;
    // The text CopyToClipboard puts on the clipboard.
    virtual std::string ClipboardText() const = 0;
    bool CopyToClipboard() override;
    std::string TestChartAxisLabel(double value) const override;

    // ---- editing (bound to the tag buttons and the signal menu) ----
    void SaveBitBtnClick();
    void RemoveBitBtnClick();
    // Opens nothing for a test without samples.
    void AddSignalItemClick();
    // `index` is the signal's place in the calculator's list; nothing happens
    // for an index outside it.
    void DeleteSignalClick(int index);

    bool MetricUnits() const { return metricUnits_; }
    // The sample grid's texts of `column` for each sample, oldest first.
    std::vector<std::string> SampleColumnTexts(int column) const;
    QChartView* AnalyzeChart = nullptr;  // set by the kind's window

protected:
    StoredTestAnalyzeForm(const Kind& kind, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                          CIxoBDataManager& data);

    // Shows the test `copy` (the window's own, its person adopted) with
    // `analysis` built over it; `callersRecord` goes to the last-used list
    // (null: the kind's window keeps no last-used entry).
    void Start(const CIxoBaseTest& copy, StoredTestAnalyze& analysis, const CIxoBaseTest* callersRecord);

    // ---- the kind's part ----
    virtual std::string Text(KindText text) const = 0;
    // The Analyze page's own controls and chart.
    virtual void FillAnalyzePage() = 0;
    // The window's caption: Caption's text with the person's names and the
    // date of the test.
    virtual std::string Caption() const;
    // The sample grid: a row per sample, oldest first.
    virtual void FillSampleGrid();
    // The test chart's series, time axis and cool-down area.
    virtual void FillTestChart();
    // Where the test chart's time axis ends: the newest sample of a recorded
    // test (a later tag without a sample takes it on to its second); none
    // leaves the axis as it is.
    virtual std::optional<double> TestChartEnd() const;
    // The second the main phase ends, where a Cooldown::AfterMainPhase starts.
    virtual int MainPhaseEnd() const { return 0; }
    // The cool-down drop beside the test weight.
    virtual void FillCooldownDrop();
    // The additional information as the memo shows it.
    virtual std::string AdditionalInfoText() const;
    // The line under the results (ResultNoteLabel): here why a value is
    // missing, or the note beside a class from a stand-in norm row
    // (ResultNote); empty hides it.
    virtual std::string ResultNote() const;
    // The test length the signal import dialog checks a signal against; none
    // opens no dialog. The newest sample's second here (none without samples).
    virtual std::optional<int> SignalTestSeconds() const;
    // A check of a signal index before anything is deleted; may throw.
    virtual void CheckSignalIndex(int /*index*/) const {}
    // The kind's report with its parameters and pages; BuildReport draws the
    // charts into it.
    virtual report::Report BuildKindReport() const = 0;
    // The pixels the analysis chart is drawn at for the report's picture.
    virtual QSize AnalyzeChartPictureSize(const report::ImageItem& picture) const;

    // The oxygen uptakes and the class of the calculator; a dash for each
    // value it has not (the result note says why), and for the class without
    // an uptake per kilogram.
    void FillResults();
    // The sample grid's design widths of its first five columns.
    void SetSampleColumnWidths(const std::array<int, 5>& widths);
    // The samples' rpm, heart rate and power × powerFactor on the test chart;
    // the heart-rate curve leaves the seconds without a reading out.
    void ShowSamplesOnTestChart();
    // The area of the kind's cool-down on the test chart; none without one.
    std::optional<analyze_frame::Span> CooldownArea() const;
    bool SamplePagesRemoved() const { return samplePagesRemoved_; }
    CIxoBDataManager& DataManager() const { return data_; }
    const CIxoBaseTest& TestCopy() const { return *test_; }
    StoredTestAnalyze& Calculator() const { return *analysis_; }
    // The calculator the window shows from now on, after a kind built a new one.
    void SetCalculator(StoredTestAnalyze& analysis) { analysis_ = &analysis; }

    // Shows a tag's point on the heart-rate curve at its second.
    void AddTagPoint(int second, const std::string& info) override;

private:
    void FillTestInformation();
    void RemoveSamplePages();

    Kind kind_;
    bool metricUnits_;
    CIxoBDataManager& data_;
    const CIxoBaseTest* test_ = nullptr;
    StoredTestAnalyze* analysis_ = nullptr;
    bool samplePagesRemoved_ = false;
};
