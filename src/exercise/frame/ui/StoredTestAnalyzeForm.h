#pragma once
// The analysis window of one stored aerobic test: what every kind shows,
// prints, copies and edits alike on the base window's pages. A kind's window
// builds its Analyze page controls, makes its own record copy with the person
// from AdoptPerson and its calculator over the copy, then calls Start; it
// fills its Analyze page and gives its texts, its report and its clipboard
// text. The WHO window is the model of a kind's window.
//
// Display order of ShowTest: person, test information, Borg grid, sample
// grid, tags, signals, test chart (these four only while the sample pages
// are there), the kind's Analyze page, cool-down drop, maximal-heart-rate
// lines and the tag up-down's range.
#include <optional>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class StoredTestAnalyze;

class StoredTestAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // What differs between the kinds apart from their pages and texts.
    struct Kind {
        const char* tableName;  // TestKindOf<Record>::table: the tags' and signals' table
        TestKind testKind;      // for the data manager's last-used list
        double powerFactor;     // a sample's power as shown: 1 (W) or 6 (kpm/min)
        BirthDayDigits birthDay;
        int borgRows;         // the Borg grid's rows before the ratings, header included
        int spareSampleRows;  // empty rows below the last sample
        // After Save the memo shows the stored form of the tag (else what was typed).
        bool memoShowsStoredTag;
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
    // Prints the report; when that fails the kind's "no printer" text says so.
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
    // `analysis` built over it; `callersRecord` goes to the last-used list.
    void Start(const CIxoBaseTest& copy, StoredTestAnalyze& analysis, const CIxoBaseTest& callersRecord);

    // ---- the kind's part ----
    virtual std::string Text(KindText text) const = 0;
    // The Analyze page's own controls and chart.
    virtual void FillAnalyzePage() = 0;
    // The second the main phase ends, where a cool-down starts.
    virtual int MainPhaseEnd() const = 0;
    // The kind's report with its parameters and pages; BuildReport draws the
    // charts into it.
    virtual report::Report BuildKindReport() const = 0;
    // The pixels the analysis chart is drawn at for the report's picture.
    virtual QSize AnalyzeChartPictureSize(const report::ImageItem& picture) const;

    // The oxygen uptake and the class of the calculator, or the kind's "out
    // of table" text for a test without a result.
    void FillResults();
    CIxoBDataManager& DataManager() const { return data_; }
    const CIxoBaseTest& TestCopy() const { return *test_; }
    StoredTestAnalyze& Calculator() const { return *analysis_; }

private:
    void FillTestInformation();
    void FillTestChart();
    void FillCooldownDrop();
    void RemoveSamplePages();
    void AddTagPoint(int second, const std::string& info) override;

    Kind kind_;
    bool metricUnits_;
    CIxoBDataManager& data_;
    const CIxoBaseTest* test_ = nullptr;
    StoredTestAnalyze* analysis_ = nullptr;
    bool samplePagesRemoved_ = false;
};
