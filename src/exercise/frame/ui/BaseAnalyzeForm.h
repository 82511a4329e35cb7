#pragma once
// The window that shows one stored aerobic test, and the base of every kind's
// analysis window: four pages (general information, analysis, test data, test
// graph), the person and test controls, the sample and Borg grids, the test
// chart with its maximal-heart-rate lines, the tag editor, the signal menu,
// and the hooks to the main window's Print and Export commands.
//
// A kind's analysis window of a stored aerobic test derives from
// StoredTestAnalyzeForm, which does what every kind does with this base
// (fill the pages, edit tags and signals, print and export); read it first.
// The base itself gives the window's parts: the copy of the person
// (AdoptPerson), the person and test fields (ShowPersonFields,
// ShowBodyFields), the sample and Borg grids (FillSampleRows, FillBorgRows;
// samples are found by their second, analyze_frame), the tag editor and its
// stored tags (SaveTagAt, RemoveTagAt, ShowTags), the signal columns and menu
// (FillSignalColumns), the test chart (SetTestChartTimeRange,
// TestChartAxisLabel, DrawMaxHrLines), the Analyze page's layouts
// (AnalyzeSideLayout below the results, AnalyzeMainLayout beside them) and
// the report's pictures (PutChartsIntoReport). Grids are addressed with
// grid_cells (row 0 is the header row).
// A window opens through OpenStoredTestWindow and is registered with
// WindowFactory::RegisterAnalysis (app/ui/WindowFactory.cpp), which also makes
// it its run window's Analyze target; both build it with `new`, show it and
// forget it: it deletes itself when closed.
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/TestParams.h"
#include "exercise/frame/TagCellEditor.h"
#include "exercise/frame/ui/PersonInfoGroup.h"
#include "exercise/frame/ui/TagSecondSpinBox.h"

class CIxoBDataManager;
class LabelledPointSeries;
class MainWindowAccess;
class PrintExportHook;
class QAbstractSeries;
class QAction;
class QAreaSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QCheckBox;
class QColor;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScatterSeries;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QValueAxis;
class QVBoxLayout;
class RadioGroup;
struct TestSignal;
struct TestTag;

class TBaseAnalyzeForm : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` (may be null) gets the Print and Export commands while
    // the window is active; `owner` is the parent window.
    TBaseAnalyzeForm(MainWindowAccess* mainWindow, QWidget* owner);
    ~TBaseAnalyzeForm() override;

    // How a kind's window writes the day and month of birth.
    using BirthDayDigits = PersonInfoGroup::BirthDayDigits;

    // The import dialog of a signal: owner, the test's length in seconds, the
    // test's table and Created (the signal's key). True when a signal was stored.
    using AddSignalDialog =
        std::function<bool(QWidget* owner, int testSeconds, const std::string& tableName, double testCreated)>;
    void SetAddSignalDialog(AddSignalDialog dialog) { addSignalDialog_ = std::move(dialog); }
    // The test chart's series of each signal, in the calculator's order.
    const std::vector<QLineSeries*>& SignalSeries() const { return signalSeries_; }

    // ---- what a derived window overrides ----
    // Prints the window's report; does nothing here.
    virtual void PrintReport() {}
    // Exports the window's data; true when anything was exported.
    virtual bool CopyToClipboard() = 0;
    // The line of the maximal heart rate and of 75 % of it across the test
    // chart's time axis as it is set up now, each with its label.
    virtual void DrawMaxHrLines(int maxHr);

    // ---- tag editor ----
    void SetSelectedTagCell(const std::string& text, int row) { tagEditor_.SetSelectedTagCell(text, row); }
    const TagCellEditor& TagEditor() const { return tagEditor_; }
    void SetTagColumn(int column) { tagColumn_ = column; }
    int TagColumn() const { return tagColumn_; }
    static std::string TrimAnsiString(std::string_view text);

    // ---- report hooks ----
    // The person and test block's common parameters (logo, labels, weight
    // label of the settings, company name and phone).
    static void SetReportHeaderParams(report::Report& report);
    // Sets the parameter `key` to the language text the caller looked up (the
    // language-key check wants the lookup written out where the key is named).
    static void SetTranslatedReportParam(report::Report& report, const std::string& key, std::string text);
    // A page of the report by name, or within `parent` its picture of that name.
    static report::Page* FindReportPage(report::Report& report, const std::string& name);
    static report::ImageItem* FindReportImage(report::Page& parent, const std::string& name);
    // The test chart on white as the picture "TestGraphBitmap" of the page
    // "TestGraphPage"; does nothing when the report has neither.
    void PutChartIntoReport(report::Report& report);
    // The program folder's logo as the first page's logo picture, when both exist.
    static void PutLogoIntoReport(report::Report& report);
    // The pictures of a window's report, where the report has their places:
    // `chart` as the picture `imageName` of the page `pageName`, the test
    // chart on its page and the program's logo.
    void PutChartsIntoReport(report::Report& report, const std::string& pageName, const std::string& imageName,
                             QChartView& chart);

    // ---- test chart ----
    // Sets the time axis to minimum .. maximum, labelled in whole minutes at
    // a readable step (TestChartAxisLabel decides a label's text).
    void SetTestChartTimeRange(double minimum, double maximum);
    double TestChartTimeMin() const;
    double TestChartTimeMax() const;
    // The text of the time axis at `value`; the value itself here.
    virtual std::string TestChartAxisLabel(double value) const;
    // Zooms the heart-rate, speed and power axes to the band of `plotRect`
    // (chart coordinates inside the plot area), as the rubber band does.
    void TestChartZoom(const QRectF& plotRect);
    // The cool-down area from x0 to x1 up to `top`; ClearCooldownArea hides it.
    void SetCooldownArea(double x0, double x1, double top);
    void ClearCooldownArea();
    // Adds `series` to the test chart over the time axis and the left or the
    // right axis; the chart owns it.
    void AddTestChartSeries(QAbstractSeries* series, bool rightAxis);
    // The text of a maximal-heart-rate title series ("" when it has no point).
    static std::string LineLabel(const QScatterSeries* series);

    // The window's copy of the test's person (its Group is null) and the
    // group's name as they were when the window was built.
    const CIxoPerson& PersonCopy() const { return personCopy_; }
    const std::string& GroupNameCopy() const { return groupNameCopy_; }

    // The class colour beside the class text.
    void SetClassColour(const QColor& colour);

    // ---- handlers bound to the controls (public for tests) ----
    // The up-down stands on `second`: the grid and the editor follow (at a
    // tag without a sample, no row is selected).
    void TagUpDownClick(int second);
    void TestDataStringGridSelectCell(int column, int row);
    void TagInfoMemoChange();
    void ShowTagsCheckBoxClick();
    void SexRadioGroupClick();

    // ---- controls ----
    QTabWidget* AnalyzePageControl;
    QWidget* GeneralInformationTabSheet;
    QWidget* AnalyzeTabSheet;
    QWidget* TestDataTabSheet;
    QWidget* TestGraphTabSheet;
    PersonInfoGroup* PersonInfoGroupBox;
    QLineEdit* FirstNameEdit;
    QLineEdit* LastNameEdit;
    QLineEdit* GroupNameEdit;
    RadioGroup* SexRadioGroup;
    QGroupBox* DoBGroupBox;
    QLineEdit* DayEdit;
    QLineEdit* MonthEdit;
    QLineEdit* YearEdit;
    QGroupBox* SIGroupBox;
    QLabel* HeightLabel;
    QLabel* WeightLabel;
    QLineEdit* HeightEdit;
    QLineEdit* WeightEdit;
    QGroupBox* TestInfoGroupBox;
    QLineEdit* TestTypeEdit;
    QLineEdit* DateOfTestEdit;
    QLineEdit* SupervisorEdit;
    QPlainTextEdit* AdditionalInfoMemo;
    QGroupBox* TestSIGroupBox;
    QLabel* TestWeightLabel;
    QLineEdit* TestWeightEdit;
    QLineEdit* TestMaxHREdit;
    QLabel* CooldownDropLabel;
    QLineEdit* HRDropEdit;
    QGroupBox* TestResultsGroupBox;
    QLineEdit* VO2lminEdit;
    QLineEdit* VO2mlkgminEdit;
    QLineEdit* ClassifyEdit;
    QFrame* ClassifyPanel;
    // Under the results: why one is missing, or what its class rests on; hidden while empty.
    QLabel* ResultNoteLabel;
    QGroupBox* TestDataGroupBox;
    QTableWidget* TestDataStringGrid;
    QGroupBox* BorgsIndexGroupBox;
    QTableWidget* BorgStringGrid;
    QGroupBox* TagGroupBox;
    QLineEdit* TagTimeEdit;
    TagSecondSpinBox* TagUpDown;
    QPlainTextEdit* TagInfoMemo;
    QPushButton* SaveBitBtn;
    QPushButton* RemoveBitBtn;
    QCheckBox* ShowTagsCheckBox;
    QChartView* TestChart;
    QAreaSeries* CooldownSeries;
    QLineSeries* TMaxHRSeries;
    QScatterSeries* TMaxHRTitleSeries;
    QLineSeries* TSeventyFiveMaxHRSeries;
    QScatterSeries* TSeventyFiveMaxHRTitleSeries;
    QLineSeries* RpmSeries;
    QLineSeries* PowerSeries;
    QLineSeries* HeartRateSeries;
    LabelledPointSeries* TagSeries;
    QMenu* SignalPopupMenu;
    QAction* AddSignalItem;
    QMenu* DeleteSignalsItem;
    QGroupBox* TestParametersGroupBox = nullptr;

    QChart* TestChartChart() const { return chart_; }
    QCategoryAxis* TestChartBottomAxis() const { return bottomAxis_; }
    QValueAxis* TestChartLeftAxis() const { return leftAxis_; }
    QValueAxis* TestChartRightAxis() const { return rightAxis_; }
    const std::map<unsigned, std::string>& BorgExplanations() const { return borgExplanations_; }

protected:
    void changeEvent(QEvent* event) override;

    // Where a derived window puts its Analyze page controls.
    QVBoxLayout* AnalyzeSideLayout() const { return analyzeSide_; }
    QVBoxLayout* AnalyzeMainLayout() const { return analyzeMain_; }
    MainWindowAccess* MainWindow() const { return mainWindow_; }
    void TranslateForm();
    // Widens grid columns and the date edits to their texts at the current font.
    void FitToText();

    // One row of the Test Parameters box: its label and its read-only edit.
    struct TestParameterRow {
        const char* labelName;
        const char* labelText;
        const char* editName;
    };
    // Puts the group box "Test Parameters" (TestParametersGroupBox) at the top
    // of the Analyze page's side with `rows`; the edits in row order.
    std::vector<QLineEdit*> AddTestParametersGroupBox(const std::vector<TestParameterRow>& rows);
    // A box `name` of read-only `rows` at the end of the Analyze page's side;
    // its edits are appended to `edits`. Its layout is a QGridLayout with the
    // labels in column 0, so a window may add rows of its own below.
    QGroupBox* AddParameterBox(const char* name, const char* title, const std::vector<TestParameterRow>& rows,
                               std::vector<QLineEdit*>& edits);
    // A window that hides the results box (it has no uptake to show) says why
    // a value it shows is missing right under `box`, a box of the Analyze
    // page's side: ResultNoteLabel moves there.
    void ShowResultNoteUnder(QWidget* box);

    // ---- the shown test ----
    // Takes the window's own copy of `person` (may be null) and of its group's
    // name, so a reload of the data manager's cache never reaches the window;
    // answers the copy, for the window's test record to point to.
    CIxoPerson* AdoptPerson(const CIxoPerson* person);
    // Names, group, sex and date of birth from the person copy.
    void ShowPersonFields(BirthDayDigits digits);
    // The person's height and weight and the test's weight (kg) in the units
    // shown, under the kind's captions for the two weights.
    void ShowBodyFields(bool metric, const std::string& weightCaption, const std::string& testWeightCaption,
                        double testWeightKg);
    // The sample grid: a row per sample, oldest first from row 1, with the
    // second, heart rate ("–" where none was read), cadence and power ×
    // `powerFactor`, then `spareRows` empty rows; the grid's other cells are
    // cleared.
    void FillSampleRows(const std::vector<TestParams::TestData>& newestFirst, double powerFactor, int spareRows = 0);
    // The Borg grid, shown only for a test with ratings: `initialRows` rows
    // (header included), then a row more for each rating, numbered from 1.
    void FillBorgRows(bool borgOn, const std::vector<int32_t>& ratings, int initialRows);

    // ---- tags and signals of the shown test ----
    // Stores the tag editor's text as the tag at `second` in `tags` (a test of
    // `tableName` created at `testCreated`) and shows it in the sample grid's
    // row of that second, or only as its point where the second has no
    // sample. A stored tag is replaced by adding the new row first, so a
    // failure leaves the old one. True when the tag was stored; a second
    // with neither a sample nor a stored tag stores nothing.
    bool SaveTagAt(CIxoBDataManager& data, std::vector<TestTag>& tags, const std::string& tableName,
                   double testCreated, int second);
    // Deletes signal `index` from the store and from `signals`; false when
    // there is no such signal or the store refused.
    bool DeleteSignalAt(CIxoBDataManager& data, std::vector<TestSignal>& signals, int index);
    // Deletes the tag at `second` from the store and from `tags` and clears
    // the grid row of that second; a second without a sample leaves the
    // up-down, which moves to the nearest second left. Nothing happens when
    // there is no such tag.
    void RemoveTagAt(CIxoBDataManager& data, std::vector<TestTag>& tags, int second);
    // The tag chart's point of a tag, at its own second.
    virtual void AddTagPoint(int /*second*/, const std::string& /*info*/) {}
    // The tag editor walks the seconds of `newestFirst`, the samples of the
    // grid, and those of `tags` without a sample; each of `tags` stands in
    // the tag column of its sample's row and as its point. A tag at a second
    // without a sample is its point only, since a grid row is a sample. Then
    // the tag of the up-down's row is the editor's remembered cell; at a tag
    // without a sample the editor holds no row and the memo shows the tag.
    void ShowTags(const std::vector<TestTag>& tags, const std::vector<TestParams::TestData>& newestFirst);
    // The second that Save and Remove act on: the up-down's, a sample's or a
    // stored tag's; none without either.
    std::optional<int> EditorSecond() const;
    // The test chart's time axis end `end`, or the second of the latest tag
    // without a sample where that lies beyond it, so every tag's point is on
    // the chart.
    double TestChartEndWithTags(double end) const;
    // The tag point of `second` on the heart-rate curve (samples newest first,
    // analyze_frame::TagPointHeartRate), whether or not a sample has that
    // second; on a test that read no heart rate at all, at the foot of the
    // left axis, so that the point and its mark are still drawn.
    void AddTagPointOnCurve(int second, const std::string& info, const std::vector<TestParams::TestData>& newestFirst);
    // Shows `signals` as grid columns after the first `fixedColumns`, as test
    // chart series and as the delete menu's items, which call `deleteSignal`
    // with the signal's index.
    void FillSignalColumns(const std::vector<TestSignal>& signals, int fixedColumns,
                           const std::function<void(int)>& deleteSignal);
    // Takes the chart series of signal `index` off the test chart.
    void DropSignalSeries(int index);
    // The signal import dialog, running RunAddSignalForm on `data` until a test
    // sets another.
    void UseAddSignalForm(CIxoBDataManager& data);
    // Runs the import dialog; true when a signal was stored.
    bool RunAddSignalDialog(int testSeconds, const std::string& tableName, double testCreated);

    // Enables the main window's Print and Export for this window, as
    // activating it does.
    void FormActivate();
    // Disables them again, as closing it does.
    void FormClose();

private:
    void Build();
    QWidget* BuildGeneralPage();
    QWidget* BuildAnalyzePage();
    QWidget* BuildTestDataPage();
    QWidget* BuildTestGraphPage();
    void BuildTestChart(QWidget* parent);
    void FillBorgExplanation(QTableWidgetItem* item);
    void SelectTagRow(int row);
    void ShowTagWithoutSample(int second);

    MainWindowAccess* mainWindow_;
    CIxoPerson personCopy_;
    std::string groupNameCopy_;
    std::map<unsigned, std::string> borgExplanations_;
    TagCellEditor tagEditor_;
    // The text of each stored tag whose second has no sample, by second.
    std::map<int, std::string> tagsWithoutSample_;
    // The second of the tag without a sample the editor shows, if it shows one.
    std::optional<int> shownTagWithoutSample_;
    int tagColumn_ = 4;
    bool selecting_ = false;
    // The left (heart-rate and rpm) axis as the window sets it: a zoom or a
    // pan moves the axis, and a tag's point must not follow that view.
    static constexpr double kLeftAxisMinimum = 1;
    static constexpr double kLeftAxisMaximum = 220;
    QChart* chart_ = nullptr;
    QCategoryAxis* bottomAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    QLineSeries* cooldownUpper_ = nullptr;
    QVBoxLayout* analyzeSide_ = nullptr;
    QVBoxLayout* analyzeMain_ = nullptr;
    std::vector<QLineSeries*> signalSeries_;
    AddSignalDialog addSignalDialog_;
    PrintExportHook* printExport_ = nullptr;
};
