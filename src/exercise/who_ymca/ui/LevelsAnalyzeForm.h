#pragma once
// The analysis window of a level test (WHO's three levels, YMCA's stages):
// what both kinds show, print, copy and edit alike. A kind's window builds
// its Analyze page controls (levels_page), makes its own record copy with
// the person from AdoptPerson and its calculator over the copy, then calls
// Start; it fills its levels and its analysis chart, and gives its texts,
// its report and its clipboard text.
//
// Display order of ShowTest: person and units, test information, Borg grid,
// sample grid, tags, signals, test chart, results, the kind's levels and
// analysis chart, cool-down drop, maximal-heart-rate lines.
#include <optional>
#include <string>
#include <vector>

#include "base/ui/ChartKit.h"
#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"
#include "exercise/who_ymca/LevelsClipboardText.h"

class StoredTestAnalyze;

class TLevelsAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // What differs between the kinds apart from their levels and charts.
    struct Kind {
        const char* tableName;  // of the test's tags and signals
        TestKind testKind;      // for the data manager's last-used list
        const char* testType;   // TestTypeEdit
        int powerFactor;        // a sample's power as shown: 1 (W) or 6 (kpm/min)
        // After Save the memo shows the stored form of the tag (else what was typed).
        bool memoShowsStoredTag;
    };
    // The kind's language texts the shared code shows.
    enum class KindText { Caption, WeightMetric, TestWeightMetric, WeightPounds, TestWeightPounds, OutOfTable, NoPrinter };

    ~TLevelsAnalyzeForm() override;

    // Fills every page from the test copy and the calculator; a second run
    // shows the same.
    void ShowTest();

    // The report as PrintReport prints it, the charts grabbed into it.
    report::Report BuildReport();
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
    QChartView* AnalyzeChart = nullptr;  // set by the kind's window

protected:
    TLevelsAnalyzeForm(const Kind& kind, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                       CIxoBDataManager& data);

    // Shows the test `copy` (the window's own, its person adopted) with
    // `analysis` built over it; `callersRecord` goes to the last-used list.
    void Start(const CIxoBaseTest& copy, StoredTestAnalyze& analysis, const CIxoBaseTest& callersRecord);

    // ---- the kind's part ----
    virtual std::string Text(KindText text) const = 0;
    virtual void FillLevels() = 0;
    virtual void FillAnalyzeChart() = 0;
    // The second the main phase ends, where a cool-down starts.
    virtual int MainPhaseEnd() const = 0;
    // The kind's report with its parameters and pages; BuildReport grabs the
    // charts into it.
    virtual report::Report BuildKindReport() const = 0;
    // The pixels the analysis chart is drawn at for the report's picture.
    virtual QSize AnalyzeChartPictureSize(const report::ImageItem& picture) const {
        return chart_kit::PictureSizeFor(picture.box.width, picture.box.height);
    }

    // The sample grid's texts of `column` for each sample, oldest first.
    std::vector<std::string> SampleColumnTexts(int column) const;
    // What every kind's clipboard text takes from the window; `maxWorkload`
    // is the kind calculator's.
    void FillClipboardCommon(levels_clipboard::Common& input, int maxWorkload) const;
    CIxoBDataManager& DataManager() const { return data_; }

private:
    void FillUnitsAndTestInfo();
    void FillTestChart();
    void FillResults();
    void FillCooldownDrop();
    void HideRecordingTabs();
    void AddTagPoint(int second, const std::string& info) override;

    Kind kind_;
    bool metricUnits_;
    CIxoBDataManager& data_;
    const CIxoBaseTest* test_ = nullptr;
    StoredTestAnalyze* analysis_ = nullptr;
};
