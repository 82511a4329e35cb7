/*
 * Sets up the shared analysis window, puts its texts into the chosen language, and copies a
 * person, samples and Borg ratings into its controls. The constructor builds the controls first,
 * because the translation and sizing after it work on them. The person fields are filled from the
 * window's own copy, so AdoptPerson has to run before ShowPersonFields and ShowBodyFields. Column
 * widths follow from the texts and the font, so they are fitted again after a translation and
 * after a font change.
 */
#include "exercise/frame/ui/BaseAnalyzeForm.h"

// Construction, the shown fields, translation and activation; the pages are
// built in BaseAnalyzeFormPages.cpp, the test chart lives in
// BaseAnalyzeFormTestChart.cpp, tags and signals in BaseAnalyzeFormTags.cpp,
// the report's pictures in BaseAnalyzeFormReport.cpp.
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "base/FormatSettings.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/PrintExportHook.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowSizing.h"
#include "config/TextCtrl.h"
#include "data/IxoGroup.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/RadioGroup.h"

namespace {

// The explanation column is as wide as the longest explanation of any
// rating, so that the grid does not change its width with the ratings a test
// holds. The last column stretches over what the others leave, with room kept
// for the scroll bar that more ratings than rows bring.
void FitBorgExplanationColumn(QTableWidget& grid, const std::map<unsigned, std::string>& explanations) {
    // The cell lays its text out in fractions of a pixel and rounds up.
    const QFontMetricsF metrics(grid.font());
    int widest = 0;
    // Each width is rounded up, so a text of 100.2 px counts as 101 and is not cut short.
    for (const auto& [rating, text] : explanations)
        widest = std::max(
            widest, static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(text)))));
    // The style keeps a margin each side of a cell's text, the grid a line between cells.
    const int cell = widest +
                     2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) +
                     (grid.showGrid() ? 1 : 0);
    // The translated header may be wider than every explanation, so the larger of the two wins.
    const int explanation = std::max(cell, grid.horizontalHeader()->sectionSizeHint(2));
    int width = 2 * grid.frameWidth() + explanation +
                grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    // Columns 0 and 1 count at their present width, so they must be fitted to their headers before
    // this runs.
    for (int column = 0; column < 2; ++column) width += grid.columnWidth(column);
    // The sum, 232 px, is a floor: short texts never make the grid narrower than that.
    grid.setMinimumWidth(std::max(width, 57 + 37 + 114 + 24));
}

}  // namespace

// The tag editor's callbacks capture only `this` and read TestDataStringGrid and tagColumn_ when
// called, since neither is set yet while tagEditor_ is constructed. Editor rows count samples from
// 0 and grid row 0 is the header, so editor row 4 is grid row 5.
TBaseAnalyzeForm::TBaseAnalyzeForm(MainWindowAccess* mainWindow, QWidget* owner)
    : QWidget(owner, Qt::Window),
      mainWindow_(mainWindow),
      tagEditor_([this](int row) { return grid_cells::Cell(*TestDataStringGrid, tagColumn_, row + 1); },
                 [this](int row, const std::string& text) {
                     // The up-down may point past the samples; the grid does not grow for it.
                     if (row + 1 < grid_cells::RowCount(*TestDataStringGrid))
                         grid_cells::SetCell(*TestDataStringGrid, tagColumn_, row + 1, text);
                 }) {
    setObjectName("BaseAnalyzeForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Base Analyze");
    Build();
    // The lambdas put the virtual calls off until a command runs. CopyToClipboard is pure in this
    // class, so it must not be called before the derived window is constructed.
    printExport_ = PrintExportHook::Install(
        *this, mainWindow, [this] { PrintReport(); }, [this] { return CopyToClipboard(); });
    TranslateForm();
    // Sized last, because the translated texts and fitted columns change how much room the
    // contents need.
    OpenAtNeededSize(*this, {662, 408});
}

TBaseAnalyzeForm::~TBaseAnalyzeForm() = default;

void TBaseAnalyzeForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    // Loaded before FitToText below, which measures these texts; FillBorgExplanation looks ratings
    // up in the same map.
    borgExplanations_ = analyze_frame::LoadBorgExplanations();
    grid_cells::SetCell(*BorgStringGrid, 0, 0, t.GetText("BorgsScale", "Minute"));
    grid_cells::SetCell(*BorgStringGrid, 1, 0, t.GetText("BorgsScale", "Index"));
    grid_cells::SetCell(*BorgStringGrid, 2, 0, t.GetText("BorgsScale", "Explanation"));
    grid_cells::SetCell(*TestDataStringGrid, 0, 0, t.GetText("BaseAnalyzeForm", "_TimeSecond"));
    grid_cells::SetCell(*TestDataStringGrid, 1, 0, t.GetText("BaseAnalyzeForm", "_HeartRate"));
    grid_cells::SetCell(*TestDataStringGrid, 2, 0, t.GetText("BaseAnalyzeForm", "_Speed"));
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("BaseAnalyzeForm", "_Power"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("BaseAnalyzeForm", "_Tag"));

    // Controls are found by object name, and a name without a widget is skipped. Renaming a
    // control without changing this list therefore leaves it untranslated, with no error.
    for (const char* name :
         {"FirstNameLabel", "LastNameLabel", "GroupNameLabel", "DoBGroupBox", "DayLabel", "MonthLabel", "YearLabel",
          "SexRadioGroup", "HeightLabel", "TestInfoGroupBox", "TestTypeLabel", "TestTimeLabel", "SupervisorLabel",
          "AdditionalInfoLabel", "TestWeightLabel", "MaxHRLabel", "CooldownDropLabel", "TestResultsGroupBox",
          "ClassificationLabel", "MaximalVO2mlkgminLabel", "MaxVOLMINLabel", "TestDataGroupBox",
          "BorgsIndexGroupBox", "TagGroupBox", "TagInfoLabel", "TagTimeLabel", "ShowTagsCheckBox", "SaveBitBtn",
          "RemoveBitBtn", "PersonInfoGroupBox"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("BaseAnalyzeForm", control);
    for (QWidget* page : {GeneralInformationTabSheet, AnalyzeTabSheet, TestDataTabSheet, TestGraphTabSheet})
        TranslateControl("BaseAnalyzeForm", page);
    TranslateMenuItem("BaseAnalyzeForm", AddSignalItem);
    TranslateMenuItem("BaseAnalyzeForm", DeleteSignalsItem);

    leftAxis_->setTitleText(ToQString(t.GetText("BaseAnalyzeForm", "_LeftAxisTitle")));
    rightAxis_->setTitleText(ToQString(t.GetText("BaseAnalyzeForm", "_RightAxisTitle")));
    bottomAxis_->setTitleText(ToQString(t.GetText("BaseAnalyzeForm", "_BottomAxisTitle")));
    HeartRateSeries->setName(ToQString(t.GetText("BaseAnalyzeForm", "_HRSeries")));
    RpmSeries->setName(ToQString(t.GetText("BaseAnalyzeForm", "_RPMSeries")));
    PowerSeries->setName(ToQString(t.GetText("BaseAnalyzeForm", "_PowerSeries")));
    CooldownSeries->setName(ToQString(t.GetText("BaseAnalyzeForm", "_CooldownSeries")));
    TagSeries->Series()->setName(ToQString(t.GetText("BaseAnalyzeForm", "_TagSeries")));

    // Runs once the headers and explanations are in the new language, as the widths are measured
    // from them.
    FitToText();
    PersonInfoGroupBox->SetSexTexts(ToQString(t.GetText("BaseAnalyzeForm", "SexRadioGroup0")),
                                    ToQString(t.GetText("BaseAnalyzeForm", "SexRadioGroup1")));
}

std::string TBaseAnalyzeForm::TrimAnsiString(std::string_view text) { return analyze_frame::TrimAnsiString(text); }

// Allows only the indexes 0 and 1: 0 stays, and anything else, such as -1 or 2, becomes 1.
void TBaseAnalyzeForm::SexRadioGroupClick() {
    if (SexRadioGroup->ItemIndex() != 0) SexRadioGroup->SetItemIndex(1);
}

// Completes the explanation in column 2 from the row's rating and present text. The item counts
// rows without the header, while grid_cells counts the header as row 0, hence the added 1.
void TBaseAnalyzeForm::FillBorgExplanation(QTableWidgetItem* item) {
    if (!item || item->column() == 0) return;
    const int row = item->row() + 1;
    const auto fill = analyze_frame::BorgExplanationToFill(grid_cells::Cell(*BorgStringGrid, 1, row),
                                                           grid_cells::Cell(*BorgStringGrid, 2, row),
                                                           borgExplanations_);
    // Without a text to fill in, the cell keeps what it holds.
    if (fill && !fill->empty()) grid_cells::SetCell(*BorgStringGrid, 2, row, *fill);
}

// Without a person the window gets a default one and an empty group name. The returned pointer is
// to a member: it is valid as long as the window, and a second call overwrites what it points to.
CIxoPerson* TBaseAnalyzeForm::AdoptPerson(const CIxoPerson* person) {
    personCopy_ = person ? *person : CIxoPerson{};
    groupNameCopy_ = person && person->Group ? person->Group->Name : std::string();
    // The group belongs to the source person, so the copy keeps only its name, taken above, and no
    // pointer that could outlive the group.
    personCopy_.Group = nullptr;
    return &personCopy_;
}

void TBaseAnalyzeForm::ShowPersonFields(BirthDayDigits digits) {
    PersonInfoGroupBox->ShowPerson(personCopy_, groupNameCopy_, digits);
}

void TBaseAnalyzeForm::ShowBodyFields(bool metric, const std::string& weightCaption,
                                      const std::string& testWeightCaption, double testWeightKg) {
    PersonInfoGroupBox->ShowBody(personCopy_, metric, weightCaption);
    TestWeightLabel->setText(ToQString(testWeightCaption));
    TestWeightEdit->setText(QString::number(analyze_frame::ShownTestWeight(testWeightKg, metric)));
}

void TBaseAnalyzeForm::FillSampleRows(const std::vector<TestParams::TestData>& newestFirst, double powerFactor,
                                      int spareRows) {
    QTableWidget& grid = *TestDataStringGrid;
    // Keeps the grid's signals off until the method returns, so handlers do not run for every cell
    // written.
    const QSignalBlocker blocker(&grid);
    grid.clearContents();
    // The 1 is the header row: 300 samples and 2 spare rows make 303 rows.
    grid_cells::SetRowCount(grid, 1 + static_cast<int>(newestFirst.size()) + spareRows);
    int row = 1;
    // Samples arrive newest first, so walking backwards puts the oldest into row 1.
    for (auto sample = newestFirst.rbegin(); sample != newestFirst.rend(); ++sample, ++row) {
        grid_cells::SetCell(grid, 0, row, std::to_string(sample->Second));
        grid_cells::SetCell(grid, 1, row, analyze_frame::HeartRateText(sample->HeartRate));
        grid_cells::SetCell(grid, 2, row, std::to_string(sample->Rpm));
        grid_cells::SetCell(grid, 3, row, Format::Float(sample->Power * powerFactor));
    }
}

void TBaseAnalyzeForm::FillBorgRows(bool borgOn, const std::vector<int32_t>& ratings, int initialRows) {
    BorgStringGrid->clearContents();
    // Also drops the rows an earlier fill added. As this comes before the early return, a test
    // without ratings leaves no old ones in the hidden grid.
    grid_cells::SetRowCount(*BorgStringGrid, initialRows);
    BorgsIndexGroupBox->setVisible(borgOn);
    if (!borgOn) return;
    int row = 1;
    for (const int32_t rating : ratings) {
        // The grid grows by a row per rating, but filling starts at row 1 whatever `initialRows`
        // is. With 10 initial rows and 2 ratings it ends with 12 rows: the header, 2 filled and 9
        // empty ones.
        grid_cells::SetRowCount(*BorgStringGrid, grid_cells::RowCount(*BorgStringGrid) + 1);
        grid_cells::SetCell(*BorgStringGrid, 0, row, std::to_string(row));
        // Column 2 is not written here; FillBorgExplanation derives it from this rating.
        grid_cells::SetCell(*BorgStringGrid, 1, row, std::to_string(rating));
        ++row;
    }
}

// Changes a copy of the panel's palette, so its other colours stay as they are.
void TBaseAnalyzeForm::SetClassColour(const QColor& colour) {
    QPalette palette = ClassifyPanel->palette();
    palette.setColor(QPalette::Window, colour);
    ClassifyPanel->setPalette(palette);
}

// ---- activation ----

void TBaseAnalyzeForm::FormActivate() {
    // The pointer is null until the constructor has installed the hook, hence the check here and
    // in FormClose.
    if (printExport_) printExport_->Activate();
}

void TBaseAnalyzeForm::FormClose() {
    if (printExport_) printExport_->Deactivate();
}

// The order matters: FitBorgExplanationColumn adds up the widths of the first two Borg columns,
// which the header fit before it may change.
void TBaseAnalyzeForm::FitToText() {
    grid_cells::FitHeaderWidths(*TestDataStringGrid);
    grid_cells::FitHeaderWidths(*BorgStringGrid);
    FitBorgExplanationColumn(*BorgStringGrid, borgExplanations_);
    PersonInfoGroupBox->FitToText();
}

void TBaseAnalyzeForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only a new font alters the measured text widths, so other changes, such as activation, need
    // no new fit.
    if (event->type() == QEvent::FontChange) FitToText();
}
