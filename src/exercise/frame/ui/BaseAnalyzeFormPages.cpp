/*
 * Builds the form's widgets: four tab pages, the signal context menu, and the test chart with its
 * axes and series. Build calls the page builders in turn, and they keep their widgets in members
 * that the tag, signal and report code reads later, so Build has to run before that code. Signals
 * of the Test Data page are connected to the tag handlers once its widgets exist. The methods at
 * the end add parameter boxes to the Analyze page and move its result note, and they rely on the
 * layouts and group boxes made there.
 */
#include "exercise/frame/ui/BaseAnalyzeForm.h"

#include <QAction>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "base/ui/AxisTicks.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/ReadableColours.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/PersonInfoGroup.h"

namespace {

// Grid cells centred on one line; the sample grid colours its texts by
// column: heart rate red, speed green, power blue, tag maroon.
class CentredCells : public QStyledItemDelegate {
public:
    CentredCells(QObject* parent, bool colourByColumn)
        : QStyledItemDelegate(parent), colourByColumn_(colourByColumn) {}

    // Column 0 and columns from 5 up fall through to black, so a column appended after the five of
    // the sample grid gets plain text.
    static QColor ColumnColour(int column) {
        switch (column) {
            case 1: return Qt::red;
            case 2: return QColor(0x00, 0x80, 0x00);
            case 3: return Qt::blue;
            case 4: return QColor(0x80, 0x00, 0x00);
            default: return Qt::black;
        }
    }

protected:
    // Qt calls this for a cell before drawing or measuring it, so the changes below hold without
    // storing anything in the cell items.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base class fills the option from the model, alignment and features included. It has
        // to go first, or it would overwrite the settings below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
        // With wrapping off, a long text stays on one line and is not broken inside a row of fixed
        // height.
        option->features &= ~QStyleOptionViewItem::WrapText;
        // The column colour goes through ReadableOn with the cell background, so the colour used
        // may differ from the one in ColumnColour. Just the Text role changes; HighlightedText,
        // the role for selected cells, stays as it was.
        if (colourByColumn_)
            option->palette.setColor(QPalette::Text, ReadableOn(ColumnColour(index.column()),
                                                                option->palette.color(QPalette::Base)));
    }

private:
    // Set once at construction: true for the sample grid, false for the Borg grid, which needs the
    // centring alone.
    bool colourByColumn_;
};

// Sets up the look and behaviour that the sample grid and the Borg grid share. dataRows leaves out
// the header, which QTableWidget keeps apart from its rows. The parent owns the grid.
QTableWidget* Grid(const char* name, int columns, int dataRows, QWidget* parent) {
    auto* grid = new QTableWidget(dataRows, columns, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    // This stops typing by the user. Code can still set cells, and the tag and signal code does
    // so.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are at least 18 pixels high and grow with the font: a font height of 12 gives max(18,
    // 16) = 18, a height of 20 gives 24.
    grid->verticalHeader()->setDefaultSectionSize(std::max(18, grid->fontMetrics().height() + 4));
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

// Makes a red scatter series with a marker of 2 pixels, small enough that the point label is what
// the eye sees. The labels are styled here but not switched on.
QScatterSeries* Title(const char* name) {
    auto* series = new QScatterSeries;
    series->setObjectName(name);
    series->setMarkerSize(2);
    series->setColor(Qt::red);
    series->setBorderColor(Qt::red);
    series->setPointLabelsColor(Qt::red);
    // Without clipping, a label next to the edge of the plot area is drawn in full and not cut off
    // there.
    series->setPointLabelsClipping(false);
    return series;
}

}  // namespace

void TBaseAnalyzeForm::Build() {
    AnalyzePageControl = new QTabWidget(this);
    AnalyzePageControl->setObjectName("AnalyzePageControl");
    AnalyzePageControl->addTab(BuildGeneralPage(), "General Information");
    AnalyzePageControl->addTab(BuildAnalyzePage(), "Analyze");
    AnalyzePageControl->addTab(BuildTestDataPage(), "Test Data");
    AnalyzePageControl->addTab(BuildTestGraphPage(), "Test Graph");
    // The page must already be a tab for this to select it, so the call comes after the addTab
    // calls. The form therefore opens on Test Data and not on the first tab.
    AnalyzePageControl->setCurrentWidget(TestDataTabSheet);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AnalyzePageControl);

    // The menu is made after the page that pops it up. That works because the page's handler reads
    // SignalPopupMenu when the user asks for the menu, not when it is connected.
    SignalPopupMenu = new QMenu(this);
    SignalPopupMenu->setObjectName("SignalPopupMenu");
    AddSignalItem = SignalPopupMenu->addAction("Add Signal");
    AddSignalItem->setObjectName("AddSignalItem");
    DeleteSignalsItem = SignalPopupMenu->addMenu("Delete Signals");
    DeleteSignalsItem->setObjectName("DeleteSignalsItem");
    // There is nothing to delete yet. FillSignalColumns enables the submenu once it has a signal
    // to list.
    DeleteSignalsItem->setEnabled(false);
}

QWidget* TBaseAnalyzeForm::BuildGeneralPage() {
    GeneralInformationTabSheet = NamedPage("GeneralInformationTabSheet", this);
    auto* page = GeneralInformationTabSheet;

    PersonInfoGroupBox = new PersonInfoGroup(page);
    // PersonInfoGroup builds these widgets. The form's members point to the same objects, so code
    // can reach them without going through the group, and the group must live as long as they are
    // used.
    FirstNameEdit = PersonInfoGroupBox->FirstNameEdit;
    LastNameEdit = PersonInfoGroupBox->LastNameEdit;
    GroupNameEdit = PersonInfoGroupBox->GroupNameEdit;
    SexRadioGroup = PersonInfoGroupBox->SexRadioGroup;
    DoBGroupBox = PersonInfoGroupBox->DoBGroupBox;
    DayEdit = PersonInfoGroupBox->DayEdit;
    MonthEdit = PersonInfoGroupBox->MonthEdit;
    YearEdit = PersonInfoGroupBox->YearEdit;
    SIGroupBox = PersonInfoGroupBox->SIGroupBox;
    HeightLabel = PersonInfoGroupBox->HeightLabel;
    WeightLabel = PersonInfoGroupBox->WeightLabel;
    HeightEdit = PersonInfoGroupBox->HeightEdit;
    WeightEdit = PersonInfoGroupBox->WeightEdit;

    TestInfoGroupBox = NamedGroup("TestInfoGroupBox", "Test Information", page);
    TestTypeEdit = ReadOnlyEdit("TestTypeEdit", TestInfoGroupBox);
    DateOfTestEdit = ReadOnlyEdit("DateOfTestEdit", TestInfoGroupBox);
    SupervisorEdit = ReadOnlyEdit("SupervisorEdit", TestInfoGroupBox);
    AdditionalInfoMemo = new QPlainTextEdit(TestInfoGroupBox);
    AdditionalInfoMemo->setObjectName("AdditionalInfoMemo");
    AdditionalInfoMemo->setReadOnly(true);
    // Without a focus policy the memo is left out of the tab order and a click does not move the
    // focus into it.
    AdditionalInfoMemo->setFocusPolicy(Qt::NoFocus);
    AdditionalInfoMemo->setMinimumHeight(48);
    auto* test = new QGridLayout(TestInfoGroupBox);
    test->addWidget(NamedLabel("TestTypeLabel", "Test Type:", TestInfoGroupBox), 0, 0);
    test->addWidget(TestTypeEdit, 0, 1);
    test->addWidget(NamedLabel("TestTimeLabel", "Date of Test:", TestInfoGroupBox), 1, 0);
    test->addWidget(DateOfTestEdit, 1, 1);
    test->addWidget(NamedLabel("SupervisorLabel", "Supervisor:", TestInfoGroupBox), 2, 0);
    test->addWidget(SupervisorEdit, 2, 1);
    test->addWidget(NamedLabel("AdditionalInfoLabel", "Additional Information:", TestInfoGroupBox), 3, 0, 1,
                    2);
    test->addWidget(AdditionalInfoMemo, 4, 0, 1, 2);

    TestSIGroupBox = NamedGroup("TestSIGroupBox", "", TestInfoGroupBox);
    TestWeightLabel = NamedLabel("TestWeightLabel", "Weight in Test [kg]:", TestSIGroupBox);
    TestWeightEdit = ReadOnlyEdit("TestWeightEdit", TestSIGroupBox);
    TestMaxHREdit = ReadOnlyEdit("TestMaxHREdit", TestSIGroupBox);
    CooldownDropLabel = NamedLabel("CooldownDropLabel", "HR Drop During Cool Down [bpm]:", TestSIGroupBox);
    HRDropEdit = ReadOnlyEdit("HRDropEdit", TestSIGroupBox);
    // Label and edit are hidden explicitly, so they stay hidden when the page is shown, and their
    // grid row takes no height. Both have to be shown together to bring the row back.
    CooldownDropLabel->hide();
    HRDropEdit->hide();
    auto* testSi = new QGridLayout(TestSIGroupBox);
    testSi->addWidget(TestWeightLabel, 0, 0);
    testSi->addWidget(TestWeightEdit, 0, 1);
    testSi->addWidget(NamedLabel("MaxHRLabel", "Max HR [bpm]:", TestSIGroupBox), 1, 0);
    testSi->addWidget(TestMaxHREdit, 1, 1);
    testSi->addWidget(CooldownDropLabel, 2, 0);
    testSi->addWidget(HRDropEdit, 2, 1);
    test->addWidget(TestSIGroupBox, 5, 0, 1, 2);
    // Row 4 holds the memo, so spare height goes to the additional text while the one-line rows
    // keep their size.
    test->setRowStretch(4, 1);

    auto* layout = new QHBoxLayout(page);
    // Equal stretch factors share the spare width evenly between the person and test groups.
    layout->addWidget(PersonInfoGroupBox, 1);
    layout->addWidget(TestInfoGroupBox, 1);
    return page;
}

// Builds two columns: on the left the side boxes, with the results first, and on the right
// analyzeMain_, which is left empty here for content added later.
QWidget* TBaseAnalyzeForm::BuildAnalyzePage() {
    AnalyzeTabSheet = NamedPage("AnalyzeTabSheet", this);
    TestResultsGroupBox = NamedGroup("TestResultsGroupBox", "Test Results", AnalyzeTabSheet);
    VO2lminEdit = ReadOnlyEdit("VO2lminEdit", TestResultsGroupBox);
    VO2mlkgminEdit = ReadOnlyEdit("VO2mlkgminEdit", TestResultsGroupBox);
    ClassifyEdit = ReadOnlyEdit("ClassifyEdit", TestResultsGroupBox);
    ClassifyPanel = new QFrame(TestResultsGroupBox);
    ClassifyPanel->setObjectName("ClassifyPanel");
    ClassifyPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A plain child frame shows its parent's background. Filling its own lets a palette colour set
    // on the panel become visible.
    ClassifyPanel->setAutoFillBackground(true);
    ClassifyPanel->setMinimumSize(24, 18);
    auto* results = new QGridLayout(TestResultsGroupBox);
    results->addWidget(NamedLabel("MaxVOLMINLabel", "Maximal VO2 [l/min]:", TestResultsGroupBox), 0, 0);
    // The value spans columns 1 and 2, because column 2 is needed just in the classification row,
    // for the coloured panel.
    results->addWidget(VO2lminEdit, 0, 1, 1, 2);
    results->addWidget(NamedLabel("MaximalVO2mlkgminLabel", "Maximal VO2 [ml/kg/min]:", TestResultsGroupBox),
                       1, 0);
    results->addWidget(VO2mlkgminEdit, 1, 1, 1, 2);
    results->addWidget(NamedLabel("ClassificationLabel", "Classification:", TestResultsGroupBox), 2, 0);
    results->addWidget(ClassifyEdit, 2, 1);
    results->addWidget(ClassifyPanel, 2, 2);
    ResultNoteLabel = NamedLabel("ResultNoteLabel", QString(), TestResultsGroupBox);
    ResultNoteLabel->setWordWrap(true);
    // While hidden, the note takes no room in the results box. ShowResultNoteUnder can move it out
    // of this grid into the side column.
    ResultNoteLabel->hide();
    results->addWidget(ResultNoteLabel, 3, 0, 1, 3);

    analyzeSide_ = new QVBoxLayout;
    analyzeSide_->addWidget(TestResultsGroupBox);
    analyzeMain_ = new QVBoxLayout;
    auto* layout = new QHBoxLayout(AnalyzeTabSheet);
    // analyzeSide_ sits inside an outer column that ends in a stretch. Boxes added to analyzeSide_
    // later therefore stay packed at the top and cannot land below the stretch.
    auto* side = new QVBoxLayout;
    side->addLayout(analyzeSide_);
    side->addStretch();
    layout->addLayout(side);
    // The stretch factor of 1 gives spare width to the main area, so the side column stays about
    // as wide as its boxes.
    layout->addLayout(analyzeMain_, 1);
    return AnalyzeTabSheet;
}

// Lays out the sample grid on the left, with the Borg scale above the tag editor on the right, and
// then connects them. The handlers themselves are in the tag code.
QWidget* TBaseAnalyzeForm::BuildTestDataPage() {
    TestDataTabSheet = NamedPage("TestDataTabSheet", this);
    TestDataGroupBox = NamedGroup("TestDataGroupBox", "Test Data", TestDataTabSheet);
    TestDataStringGrid = Grid("TestDataStringGrid", 5, 1, TestDataGroupBox);
    // setItemDelegate does not take ownership, so the grid is also passed as the delegate's parent
    // and deletes it.
    TestDataStringGrid->setItemDelegate(new CentredCells(TestDataStringGrid, true));
    // A scroll bar that is always there keeps the width left for columns the same, however many
    // rows the grid holds.
    TestDataStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With this policy the grid emits customContextMenuRequested, which the last connection below
    // turns into the signal menu.
    TestDataStringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        int column = 0;
        // The widths go to columns 0 to 4 in order: column 0 gets 51 pixels, column 4 gets 93,
        // together 362.
        for (int width : {51, 53, 75, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);
    }
    (new QVBoxLayout(TestDataGroupBox))->addWidget(TestDataStringGrid);

    BorgsIndexGroupBox = NamedGroup("BorgsIndexGroupBox", "Borg's Scale", TestDataTabSheet);
    BorgStringGrid = Grid("BorgStringGrid", 3, 8, BorgsIndexGroupBox);
    BorgStringGrid->setItemDelegate(new CentredCells(BorgStringGrid, false));
    BorgStringGrid->setColumnWidth(0, 57);
    BorgStringGrid->setColumnWidth(1, 37);
    BorgStringGrid->horizontalHeader()->setStretchLastSection(true);
    // This comes to 232 pixels: the two columns set above, 114 for the stretched last column, and
    // 24 to spare.
    BorgStringGrid->setMinimumWidth(57 + 37 + 114 + 24);
    (new QVBoxLayout(BorgsIndexGroupBox))->addWidget(BorgStringGrid);

    TagGroupBox = NamedGroup("TagGroupBox", "Tags", TestDataTabSheet);
    TagUpDown = new TagSecondSpinBox(TagGroupBox);
    TagUpDown->setObjectName("TagUpDown");
    TagUpDown->setKeyboardTracking(false);
    // The up-down's own edit is the tag time: it shows the second and takes no typing.
    TagTimeEdit = TagUpDown->findChild<QLineEdit*>();
    // Qt creates this edit inside the spin box under a name of its own. Renaming it lets it be
    // found by name like the form's other widgets.
    TagTimeEdit->setObjectName("TagTimeEdit");
    TagTimeEdit->setReadOnly(true);
    TagInfoMemo = new QPlainTextEdit(TagGroupBox);
    TagInfoMemo->setObjectName("TagInfoMemo");
    TagInfoMemo->setMinimumHeight(40);
    SaveBitBtn = new QPushButton("Save", TagGroupBox);
    SaveBitBtn->setObjectName("SaveBitBtn");
    // In a dialog, a push button is an auto-default button unless told otherwise, and Enter could
    // press it. Remove is treated the same way.
    SaveBitBtn->setAutoDefault(false);
    // No tag is selected yet. Save and Remove are switched by the tag handlers as the selection
    // and the text change.
    SaveBitBtn->setEnabled(false);
    RemoveBitBtn = new QPushButton("Remove", TagGroupBox);
    RemoveBitBtn->setObjectName("RemoveBitBtn");
    RemoveBitBtn->setAutoDefault(false);
    RemoveBitBtn->setEnabled(false);
    ShowTagsCheckBox = new QCheckBox("Show in Test Graph", TagGroupBox);
    ShowTagsCheckBox->setObjectName("ShowTagsCheckBox");
    auto* tags = new QGridLayout(TagGroupBox);
    tags->addWidget(NamedLabel("TagTimeLabel", "Time [s]:", TagGroupBox), 0, 0);
    tags->addWidget(TagUpDown, 0, 1);
    tags->addWidget(NamedLabel("TagInfoLabel", "Tag:", TagGroupBox), 1, 0, 1, 2);
    tags->addWidget(TagInfoMemo, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveBitBtn);
    buttons->addWidget(RemoveBitBtn);
    tags->addLayout(buttons, 3, 0, 1, 2);
    tags->addWidget(ShowTagsCheckBox, 4, 0, 1, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(BorgsIndexGroupBox, 1);
    right->addWidget(TagGroupBox);
    auto* layout = new QHBoxLayout(TestDataTabSheet);
    layout->addWidget(TestDataGroupBox, 1);
    layout->addLayout(right);

    // The connections come after the widgets are set up, so the setup calls above do not run the
    // handlers.
    connect(TagUpDown, &TagSecondSpinBox::SecondChosen, this, Guarded(this, &TBaseAnalyzeForm::TagUpDownClick));
    // The row is -1 when the grid has no current cell, and such a change is dropped. Otherwise the
    // handler gets a row counted from 1, with the header as 0: grid row 3 is passed as 4.
    connect(TestDataStringGrid, &QTableWidget::currentCellChanged, this,
            Guarded([this](int row, int column, int, int) {
                if (row >= 0) TestDataStringGridSelectCell(column, row + 1);
            }));
    // textChanged also fires when code sets the text. The tag code blocks the memo's signals where
    // it loads or clears the text, so that this handler sees just the user's edits.
    connect(TagInfoMemo, &QPlainTextEdit::textChanged, this,
            Guarded(this, &TBaseAnalyzeForm::TagInfoMemoChange));
    connect(ShowTagsCheckBox, &QCheckBox::toggled, this, Guarded([this](bool) { ShowTagsCheckBoxClick(); }));
    // itemChanged fires for cells set by code too. As the grid takes no typing, that is how this
    // handler gets its calls.
    connect(BorgStringGrid, &QTableWidget::itemChanged, this,
            Guarded([this](QTableWidgetItem* item) { FillBorgExplanation(item); }));
    // The position comes in viewport coordinates, which leave out the header, so it is mapped
    // through the viewport and not through the grid. popup returns at once, without waiting for a
    // choice.
    connect(TestDataStringGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        SignalPopupMenu->popup(TestDataStringGrid->viewport()->mapToGlobal(at));
    });
    return TestDataTabSheet;
}

QWidget* TBaseAnalyzeForm::BuildTestGraphPage() {
    TestGraphTabSheet = NamedPage("TestGraphTabSheet", this);
    // The chart goes first because it sets TestChart, which the layout then takes in.
    BuildTestChart(TestGraphTabSheet);
    auto* layout = new QVBoxLayout(TestGraphTabSheet);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(TestChart);
    return TestGraphTabSheet;
}

// Creates the chart in a fixed order: axes, then series attached to them, then the legend changes,
// and the view around the finished chart. The order in which series are added is also their
// drawing order.
void TBaseAnalyzeForm::BuildTestChart(QWidget* parent) {
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    bottomAxis_ = new QCategoryAxis;
    // Labels stand at the value itself. By default a category axis centres them between two
    // values.
    bottomAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    leftAxis_ = new QValueAxis;
    leftAxis_->setRange(kLeftAxisMinimum, kLeftAxisMaximum);
    // Dynamic ticks are counted from the anchor, not from the range's start. With anchor 0 and
    // interval 10 they fall on multiples of 10: a range starting at 45 would have its first tick
    // at 50.
    leftAxis_->setTickType(QValueAxis::TicksDynamic);
    leftAxis_->setTickAnchor(0);
    leftAxis_->setTickInterval(10);
    leftAxis_->setLabelFormat("%d");
    rightAxis_ = new QValueAxis;
    // With ticks at 100 apart from 0, this range has 15 of them, from 0 to 1400.
    rightAxis_->setRange(0, 1400);
    rightAxis_->setTickType(QValueAxis::TicksDynamic);
    rightAxis_->setTickAnchor(0);
    rightAxis_->setTickInterval(100);
    rightAxis_->setLabelFormat("%d");
    // The two vertical axes have different tick spacing. Only the left one draws grid lines, so
    // there is a single set of horizontal lines.
    rightAxis_->setGridLineVisible(false);
    // The chart must hold an axis before a series can be attached to it, so the axes are added
    // ahead of the series.
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    chart_->addAxis(rightAxis_, Qt::AlignRight);

    // The series share the bottom axis, and the caller picks the left or right axis for the
    // values.
    const auto add = [this](QAbstractSeries* series, QAbstractAxis* y) {
        chart_kit::AddSeries(*chart_, series, bottomAxis_, y);
    };
    // This line is the upper edge of the shaded area. It is not added to the chart itself, which
    // would have taken ownership, so the form is its parent. Without a lower line the area is
    // filled down to the bottom of the plot.
    cooldownUpper_ = new QLineSeries(this);
    CooldownSeries = new QAreaSeries(cooldownUpper_);
    CooldownSeries->setObjectName("CooldownSeries");
    CooldownSeries->setName("Cool Down");
    CooldownSeries->setColor(QColor(218, 218, 218));
    CooldownSeries->setBorderColor(QColor(218, 218, 218));
    // Added first, the grey area is drawn behind the curves and does not cover them.
    add(CooldownSeries, leftAxis_);
    TMaxHRSeries = chart_kit::MakeLineSeries("TMaxHRSeries", Qt::red, Qt::SolidLine, 1);
    TMaxHRTitleSeries = Title("TMaxHRTitleSeries");
    TSeventyFiveMaxHRSeries = chart_kit::MakeLineSeries("TSeventyFiveMaxHRSeries", Qt::red, Qt::DotLine, 1);
    TSeventyFiveMaxHRTitleSeries = Title("TSeventyFiveMaxHRTitleSeries");
    RpmSeries = chart_kit::MakeLineSeries("RpmSeries", QColor(0x00, 0x80, 0x00), Qt::SolidLine, 1);
    PowerSeries = chart_kit::MakeLineSeries("PowerSeries", Qt::blue, Qt::SolidLine, 1);
    HeartRateSeries = chart_kit::MakeLineSeries("HeartRateSeries", Qt::red, Qt::SolidLine, 1);
    auto* tagPoints = new QScatterSeries;
    tagPoints->setObjectName("TagSeries");
    tagPoints->setColor(Qt::yellow);
    tagPoints->setBorderColor(QColor(0x80, 0x80, 0x00));
    tagPoints->setMarkerSize(9);
    add(TMaxHRSeries, leftAxis_);
    add(TMaxHRTitleSeries, leftAxis_);
    add(TSeventyFiveMaxHRSeries, leftAxis_);
    add(TSeventyFiveMaxHRTitleSeries, leftAxis_);
    add(RpmSeries, leftAxis_);
    // Power is the one series here on the right axis; the others use the left one.
    add(PowerSeries, rightAxis_);
    add(HeartRateSeries, leftAxis_);
    add(tagPoints, leftAxis_);
    // The wrapper gets the scatter series once it is in the chart. The tag code adds, removes and
    // hides points through the wrapper.
    TagSeries = new LabelledPointSeries(chart_, tagPoints);
    // These helper series need no legend entry. Their markers exist only after the series have
    // joined the chart, so this must follow the add calls. The list's type is spelled out because
    // the pointers are of different classes and none could be deduced.
    for (QAbstractSeries* hidden : std::initializer_list<QAbstractSeries*>{
             TMaxHRSeries, TMaxHRTitleSeries, TSeventyFiveMaxHRSeries, TSeventyFiveMaxHRTitleSeries})
        for (QLegendMarker* marker : chart_->legend()->markers(hidden)) marker->setVisible(false);

    TestChart = chart_kit::MakeChartView(chart_, parent, "TestChart", {400, 250});
    axis_ticks::KeepLabelsReadable(chart_);
    SetTestChartTimeRange(0, 25);
}

// Returns the edits in the order of the rows, so the caller can fill them by index: edits[2]
// belongs to rows[2].
std::vector<QLineEdit*> TBaseAnalyzeForm::AddTestParametersGroupBox(
    const std::vector<TestParameterRow>& rows) {
    std::vector<QLineEdit*> edits;
    TestParametersGroupBox = AddParameterBox("TestParametersGroupBox", "Test Parameters", rows, edits);
    // AddParameterBox appends the box at the bottom. It is taken out and put back at index 0 to
    // stand above the results. removeWidget leaves the box and its parent alone.
    AnalyzeSideLayout()->removeWidget(TestParametersGroupBox);
    AnalyzeSideLayout()->insertWidget(0, TestParametersGroupBox);
    return edits;
}

// Moves the note from the results grid to the place right below the given box. It does not show
// the note, so a hidden one stays hidden.
void TBaseAnalyzeForm::ShowResultNoteUnder(QWidget* box) {
    TestResultsGroupBox->layout()->removeWidget(ResultNoteLabel);
    // The side column is as wide as its boxes; the note wraps within it
    // rather than widening it.
    QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The new policy replaces the one that word wrap had set on the label, so height-for-width is
    // switched on again. Without it the layout could give wrapped text too little height.
    wrapping.setHeightForWidth(true);
    ResultNoteLabel->setSizePolicy(wrapping);
    // The box should be in analyzeSide_ itself. If the results box is at index 0, the note goes to
    // index 1; for a box that is not there, indexOf gives -1 and the note lands at the top.
    analyzeSide_->insertWidget(analyzeSide_->indexOf(box) + 1, ResultNoteLabel);
}

// Builds a box with one label and read-only edit per row and appends it to the side column. New
// edits are added behind those already in the caller's vector, which is not cleared. The Analyze
// page must exist, as it is the box's parent.
QGroupBox* TBaseAnalyzeForm::AddParameterBox(const char* name, const char* title,
                                             const std::vector<TestParameterRow>& rows,
                                             std::vector<QLineEdit*>& edits) {
    QGroupBox* box = NamedGroup(name, title, AnalyzeTabSheet);
    auto* grid = new QGridLayout(box);
    int line = 0;
    for (const TestParameterRow& row : rows) {
        QLineEdit* edit = ReadOnlyEdit(row.editName, box);
        grid->addWidget(NamedLabel(row.labelName, row.labelText, box), line, 0);
        // The line number moves on only here, after the label has used it, so label and edit share
        // a grid row.
        grid->addWidget(edit, line++, 1);
        edits.push_back(edit);
    }
    AnalyzeSideLayout()->addWidget(box);
    return box;
}
