#include "exercise/frame/ui/BaseAnalyzeForm.h"

#include <QAction>
#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QPainter>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/ui/AxisTicks.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/PrintExportHook.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/TestSignal.h"
#include "data/TestTag.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ui/AddSignalForm.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/PersonInfoGroup.h"
#include "exercise/frame/ui/RadioGroup.h"

namespace {

// Grid cells centred on one line; the sample grid colours its texts by
// column: heart rate red, speed green, power blue, tag maroon.
class CentredCells : public QStyledItemDelegate {
public:
    CentredCells(QObject* parent, bool colourByColumn) : QStyledItemDelegate(parent), colourByColumn_(colourByColumn) {}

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
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
        option->features &= ~QStyleOptionViewItem::WrapText;
        if (colourByColumn_) option->palette.setColor(QPalette::Text, ColumnColour(index.column()));
    }

private:
    bool colourByColumn_;
};

QTableWidget* Grid(const char* name, int columns, int dataRows, QWidget* parent) {
    auto* grid = new QTableWidget(dataRows, columns, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(std::max(18, grid->fontMetrics().height() + 4));
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

QScatterSeries* Title(const char* name) {
    auto* series = new QScatterSeries;
    series->setObjectName(name);
    series->setMarkerSize(2);
    series->setColor(Qt::red);
    series->setBorderColor(Qt::red);
    series->setPointLabelsColor(Qt::red);
    series->setPointLabelsClipping(false);
    return series;
}

void SetLabelledPoint(QScatterSeries* series, double x, double y, const std::string& label) {
    series->clear();
    series->append(x, y);
    series->setPointLabelsFormat(ToQString(label));
    series->setPointLabelsVisible(true);
}

}  // namespace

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
    printExport_ = PrintExportHook::Install(
        *this, mainWindow, [this] { PrintReport(); }, [this] { return CopyToClipboard(); });
    TranslateForm();
    resize(662, 408);
}

TBaseAnalyzeForm::~TBaseAnalyzeForm() = default;

void TBaseAnalyzeForm::Build() {
    AnalyzePageControl = new QTabWidget(this);
    AnalyzePageControl->setObjectName("AnalyzePageControl");
    AnalyzePageControl->addTab(BuildGeneralPage(), "General Information");
    AnalyzePageControl->addTab(BuildAnalyzePage(), "Analyze");
    AnalyzePageControl->addTab(BuildTestDataPage(), "Test Data");
    AnalyzePageControl->addTab(BuildTestGraphPage(), "Test Graph");
    AnalyzePageControl->setCurrentWidget(TestDataTabSheet);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AnalyzePageControl);

    SignalPopupMenu = new QMenu(this);
    SignalPopupMenu->setObjectName("SignalPopupMenu");
    AddSignalItem = SignalPopupMenu->addAction("Add Signal");
    AddSignalItem->setObjectName("AddSignalItem");
    DeleteSignalsItem = SignalPopupMenu->addMenu("Delete Signals");
    DeleteSignalsItem->setObjectName("DeleteSignalsItem");
    DeleteSignalsItem->setEnabled(false);
}

QWidget* TBaseAnalyzeForm::BuildGeneralPage() {
    GeneralInformationTabSheet = NamedPage("GeneralInformationTabSheet", this);
    auto* page = GeneralInformationTabSheet;

    PersonInfoGroupBox = new PersonInfoGroup(page);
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
    test->setRowStretch(4, 1);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(PersonInfoGroupBox, 1);
    layout->addWidget(TestInfoGroupBox, 1);
    return page;
}

QWidget* TBaseAnalyzeForm::BuildAnalyzePage() {
    AnalyzeTabSheet = NamedPage("AnalyzeTabSheet", this);
    TestResultsGroupBox = NamedGroup("TestResultsGroupBox", "Test Results", AnalyzeTabSheet);
    VO2lminEdit = ReadOnlyEdit("VO2lminEdit", TestResultsGroupBox);
    VO2mlkgminEdit = ReadOnlyEdit("VO2mlkgminEdit", TestResultsGroupBox);
    ClassifyEdit = ReadOnlyEdit("ClassifyEdit", TestResultsGroupBox);
    ClassifyPanel = new QFrame(TestResultsGroupBox);
    ClassifyPanel->setObjectName("ClassifyPanel");
    ClassifyPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ClassifyPanel->setAutoFillBackground(true);
    ClassifyPanel->setMinimumSize(24, 18);
    auto* results = new QGridLayout(TestResultsGroupBox);
    results->addWidget(NamedLabel("MaxVOLMINLabel", "Maximal VO2 [l/min]:", TestResultsGroupBox), 0, 0);
    results->addWidget(VO2lminEdit, 0, 1, 1, 2);
    results->addWidget(NamedLabel("MaximalVO2mlkgminLabel", "Maximal VO2 [ml/kg/min]:", TestResultsGroupBox),
                       1, 0);
    results->addWidget(VO2mlkgminEdit, 1, 1, 1, 2);
    results->addWidget(NamedLabel("ClassificationLabel", "Classification:", TestResultsGroupBox), 2, 0);
    results->addWidget(ClassifyEdit, 2, 1);
    results->addWidget(ClassifyPanel, 2, 2);

    analyzeSide_ = new QVBoxLayout;
    analyzeSide_->addWidget(TestResultsGroupBox);
    analyzeMain_ = new QVBoxLayout;
    auto* layout = new QHBoxLayout(AnalyzeTabSheet);
    auto* side = new QVBoxLayout;
    side->addLayout(analyzeSide_);
    side->addStretch();
    layout->addLayout(side);
    layout->addLayout(analyzeMain_, 1);
    return AnalyzeTabSheet;
}

QWidget* TBaseAnalyzeForm::BuildTestDataPage() {
    TestDataTabSheet = NamedPage("TestDataTabSheet", this);
    TestDataGroupBox = NamedGroup("TestDataGroupBox", "Test Data", TestDataTabSheet);
    TestDataStringGrid = Grid("TestDataStringGrid", 5, 1, TestDataGroupBox);
    TestDataStringGrid->setItemDelegate(new CentredCells(TestDataStringGrid, true));
    TestDataStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TestDataStringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        int column = 0;
        for (int width : {51, 53, 75, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);
    }
    (new QVBoxLayout(TestDataGroupBox))->addWidget(TestDataStringGrid);

    BorgsIndexGroupBox = NamedGroup("BorgsIndexGroupBox", "Borg's Scale", TestDataTabSheet);
    BorgStringGrid = Grid("BorgStringGrid", 3, 8, BorgsIndexGroupBox);
    BorgStringGrid->setItemDelegate(new CentredCells(BorgStringGrid, false));
    BorgStringGrid->setColumnWidth(0, 57);
    BorgStringGrid->setColumnWidth(1, 37);
    BorgStringGrid->horizontalHeader()->setStretchLastSection(true);
    BorgStringGrid->setMinimumWidth(57 + 37 + 114 + 24);
    (new QVBoxLayout(BorgsIndexGroupBox))->addWidget(BorgStringGrid);

    TagGroupBox = NamedGroup("TagGroupBox", "Tags", TestDataTabSheet);
    TagUpDown = new QSpinBox(TagGroupBox);
    TagUpDown->setObjectName("TagUpDown");
    TagUpDown->setRange(0, 9999);
    TagUpDown->setKeyboardTracking(false);
    // The up-down's own edit is the tag time: it shows the position and takes no typing.
    TagTimeEdit = TagUpDown->findChild<QLineEdit*>();
    TagTimeEdit->setObjectName("TagTimeEdit");
    TagTimeEdit->setReadOnly(true);
    TagInfoMemo = new QPlainTextEdit(TagGroupBox);
    TagInfoMemo->setObjectName("TagInfoMemo");
    TagInfoMemo->setMinimumHeight(40);
    SaveBitBtn = new QPushButton("Save", TagGroupBox);
    SaveBitBtn->setObjectName("SaveBitBtn");
    SaveBitBtn->setAutoDefault(false);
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

    connect(TagUpDown, &QSpinBox::valueChanged, this, Guarded(this, &TBaseAnalyzeForm::TagUpDownClick));
    connect(TestDataStringGrid, &QTableWidget::currentCellChanged, this,
            Guarded([this](int row, int column, int, int) {
                if (row >= 0) TestDataStringGridSelectCell(column, row + 1);
            }));
    connect(TagInfoMemo, &QPlainTextEdit::textChanged, this, Guarded(this, &TBaseAnalyzeForm::TagInfoMemoChange));
    connect(ShowTagsCheckBox, &QCheckBox::toggled, this,
            Guarded([this](bool) { ShowTagsCheckBoxClick(); }));
    connect(BorgStringGrid, &QTableWidget::itemChanged, this,
            Guarded([this](QTableWidgetItem* item) { FillBorgExplanation(item); }));
    connect(TestDataStringGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { SignalPopupMenu->popup(TestDataStringGrid->viewport()->mapToGlobal(at)); });
    return TestDataTabSheet;
}

QWidget* TBaseAnalyzeForm::BuildTestGraphPage() {
    TestGraphTabSheet = NamedPage("TestGraphTabSheet", this);
    BuildTestChart(TestGraphTabSheet);
    auto* layout = new QVBoxLayout(TestGraphTabSheet);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(TestChart);
    return TestGraphTabSheet;
}

void TBaseAnalyzeForm::BuildTestChart(QWidget* parent) {
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    bottomAxis_ = new QCategoryAxis;
    bottomAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    leftAxis_ = new QValueAxis;
    leftAxis_->setRange(1, 220);
    leftAxis_->setTickType(QValueAxis::TicksDynamic);
    leftAxis_->setTickAnchor(0);
    leftAxis_->setTickInterval(10);
    leftAxis_->setLabelFormat("%d");
    rightAxis_ = new QValueAxis;
    rightAxis_->setRange(0, 1400);
    rightAxis_->setTickType(QValueAxis::TicksDynamic);
    rightAxis_->setTickAnchor(0);
    rightAxis_->setTickInterval(100);
    rightAxis_->setLabelFormat("%d");
    rightAxis_->setGridLineVisible(false);
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    chart_->addAxis(rightAxis_, Qt::AlignRight);

    const auto add = [this](QAbstractSeries* series, QAbstractAxis* y) {
        chart_kit::AddSeries(*chart_, series, bottomAxis_, y);
    };
    cooldownUpper_ = new QLineSeries(this);
    CooldownSeries = new QAreaSeries(cooldownUpper_);
    CooldownSeries->setObjectName("CooldownSeries");
    CooldownSeries->setName("Cool Down");
    CooldownSeries->setColor(QColor(218, 218, 218));
    CooldownSeries->setBorderColor(QColor(218, 218, 218));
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
    add(PowerSeries, rightAxis_);
    add(HeartRateSeries, leftAxis_);
    add(tagPoints, leftAxis_);
    TagSeries = new LabelledPointSeries(chart_, tagPoints);
    for (QAbstractSeries* hidden : std::initializer_list<QAbstractSeries*>{
             TMaxHRSeries, TMaxHRTitleSeries, TSeventyFiveMaxHRSeries, TSeventyFiveMaxHRTitleSeries})
        for (QLegendMarker* marker : chart_->legend()->markers(hidden)) marker->setVisible(false);

    TestChart = chart_kit::MakeChartView(chart_, parent, "TestChart", {400, 250});
    axis_ticks::KeepLabelsReadable(chart_);
    SetTestChartTimeRange(0, 25);
    connect(bottomAxis_, &QCategoryAxis::rangeChanged, this, [this] { RelabelTimeAxis(); });
}

void TBaseAnalyzeForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    borgExplanations_ = analyze_frame::LoadBorgExplanations();
    grid_cells::SetCell(*BorgStringGrid, 0, 0, t.GetText("BorgsScale", "Minute"));
    grid_cells::SetCell(*BorgStringGrid, 1, 0, t.GetText("BorgsScale", "Index"));
    grid_cells::SetCell(*BorgStringGrid, 2, 0, t.GetText("BorgsScale", "Explanation"));
    grid_cells::SetCell(*TestDataStringGrid, 0, 0, t.GetText("BaseAnalyzeForm", "_TimeSecond"));
    grid_cells::SetCell(*TestDataStringGrid, 1, 0, t.GetText("BaseAnalyzeForm", "_HeartRate"));
    grid_cells::SetCell(*TestDataStringGrid, 2, 0, t.GetText("BaseAnalyzeForm", "_Speed"));
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("BaseAnalyzeForm", "_Power"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("BaseAnalyzeForm", "_Tag"));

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

    FitToText();
    PersonInfoGroupBox->SetSexTexts(ToQString(t.GetText("BaseAnalyzeForm", "SexRadioGroup0")),
                                    ToQString(t.GetText("BaseAnalyzeForm", "SexRadioGroup1")));
}

std::string TBaseAnalyzeForm::TrimAnsiString(std::string_view text) { return analyze_frame::TrimAnsiString(text); }

// ---- tag editor ----

void TBaseAnalyzeForm::SelectTagRow(int row) {
    const TagCellEditor::Selection selection = tagEditor_.Select(row);
    {
        const QSignalBlocker blocker(TagInfoMemo);
        TagInfoMemo->setPlainText(ToQString(selection.memo));
    }
    SaveBitBtn->setEnabled(selection.saveEnabled);
    RemoveBitBtn->setEnabled(selection.removeEnabled);
}

void TBaseAnalyzeForm::TagUpDownClick(int position) {
    if (selecting_) return;
    selecting_ = true;
    // The editor's undo first, so the row left behind shows its saved text.
    const TagCellEditor::Selection selection = tagEditor_.Select(position);
    if (position < TestDataStringGrid->rowCount()) {
        TestDataStringGrid->setCurrentCell(position, 0);
        TestDataStringGrid->scrollToItem(TestDataStringGrid->item(position, 0));
    }
    {
        const QSignalBlocker blocker(TagInfoMemo);
        TagInfoMemo->setPlainText(ToQString(selection.memo));
    }
    SaveBitBtn->setEnabled(selection.saveEnabled);
    RemoveBitBtn->setEnabled(selection.removeEnabled);
    selecting_ = false;
}

void TBaseAnalyzeForm::TestDataStringGridSelectCell(int, int row) {
    if (selecting_ || row < 1) return;
    selecting_ = true;
    {
        const QSignalBlocker blocker(TagUpDown);
        TagUpDown->setValue(row - 1);
    }
    SelectTagRow(row - 1);
    selecting_ = false;
}

void TBaseAnalyzeForm::TagInfoMemoChange() {
    tagEditor_.Edit(TagInfoMemo->toPlainText().toStdString());
    SaveBitBtn->setEnabled(true);
}

void TBaseAnalyzeForm::ShowTagsCheckBoxClick() { TagSeries->SetMarksVisible(ShowTagsCheckBox->isChecked()); }

void TBaseAnalyzeForm::SexRadioGroupClick() {
    if (SexRadioGroup->ItemIndex() != 0) SexRadioGroup->SetItemIndex(1);
}

void TBaseAnalyzeForm::FillBorgExplanation(QTableWidgetItem* item) {
    if (!item || item->column() == 0) return;
    const int row = item->row() + 1;
    const auto fill = analyze_frame::BorgExplanationToFill(grid_cells::Cell(*BorgStringGrid, 1, row),
                                                           grid_cells::Cell(*BorgStringGrid, 2, row),
                                                           borgExplanations_);
    if (fill && !fill->empty()) grid_cells::SetCell(*BorgStringGrid, 2, row, *fill);
}

// ---- test chart ----

void TBaseAnalyzeForm::DrawMaxHrLines(int maxHr) {
    const analyze_frame::MaxHrLines lines =
        analyze_frame::ComputeMaxHrLines(maxHr, TestChartTimeMin(), TestChartTimeMax());
    const auto draw = [](QLineSeries* line, QScatterSeries* title, const analyze_frame::LabelledLine& points,
                         const std::string& label) {
        line->clear();
        line->append(points.from.x, points.from.y);
        line->append(points.to.x, points.to.y);
        SetLabelledPoint(title, points.label.x, points.label.y, label);
    };
    const TextCtrl& t = TextCtrl::Instance();
    draw(TMaxHRSeries, TMaxHRTitleSeries, lines.maxHr, t.GetText("BaseAnalyzeForm", "_MaxHR"));
    draw(TSeventyFiveMaxHRSeries, TSeventyFiveMaxHRTitleSeries, lines.seventyFivePercent,
         t.GetText("BaseAnalyzeForm", "_75PercentHR"));
}

std::string TBaseAnalyzeForm::LineLabel(const QScatterSeries* series) {
    return series->count() > 0 && series->pointLabelsVisible() ? series->pointLabelsFormat().toStdString() : "";
}

void TBaseAnalyzeForm::SetTestChartTimeRange(double minimum, double maximum, double step) {
    timeStep_ = step > 0 ? step : 60;
    relabelling_ = true;
    bottomAxis_->setRange(minimum, maximum);
    relabelling_ = false;
    RelabelTimeAxis();
}

double TBaseAnalyzeForm::TestChartTimeMin() const { return bottomAxis_->min(); }
double TBaseAnalyzeForm::TestChartTimeMax() const { return bottomAxis_->max(); }

std::string TBaseAnalyzeForm::TestChartAxisLabel(double value) const { return QString::number(value).toStdString(); }

void TBaseAnalyzeForm::RelabelTimeAxis() {
    if (relabelling_) return;
    relabelling_ = true;
    const double minimum = bottomAxis_->min();
    const double maximum = bottomAxis_->max();
    for (const QString& label : bottomAxis_->categoriesLabels()) bottomAxis_->remove(label);
    bottomAxis_->setStartValue(minimum);
    // Category labels must differ: repeated texts get invisible padding.
    QStringList used;
    for (double value = std::ceil(minimum / timeStep_) * timeStep_; value <= maximum; value += timeStep_) {
        QString label = ToQString(TestChartAxisLabel(value));
        while (used.contains(label)) label += QChar(0x200B);
        used.append(label);
        bottomAxis_->append(label, value);
    }
    bottomAxis_->setRange(minimum, maximum);
    relabelling_ = false;
}

void TBaseAnalyzeForm::TestChartZoom(const QRectF& plotRect) { chart_->zoomIn(plotRect); }

void TBaseAnalyzeForm::SetCooldownArea(double x0, double x1, double top) {
    cooldownUpper_->clear();
    cooldownUpper_->append(x0, top);
    cooldownUpper_->append(x1, top);
    for (QLegendMarker* marker : chart_->legend()->markers(CooldownSeries)) marker->setVisible(true);
}

void TBaseAnalyzeForm::ClearCooldownArea() {
    cooldownUpper_->clear();
    for (QLegendMarker* marker : chart_->legend()->markers(CooldownSeries)) marker->setVisible(false);
}

void TBaseAnalyzeForm::AddTestChartSeries(QAbstractSeries* series, bool rightAxis) {
    chart_kit::AddSeries(*chart_, series, bottomAxis_, rightAxis ? rightAxis_ : leftAxis_);
}

CIxoPerson* TBaseAnalyzeForm::AdoptPerson(const CIxoPerson* person) {
    personCopy_ = person ? *person : CIxoPerson{};
    groupNameCopy_ = person && person->Group ? person->Group->Name : std::string();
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
    const QSignalBlocker blocker(&grid);
    grid.clearContents();
    grid_cells::SetRowCount(grid, 1 + static_cast<int>(newestFirst.size()) + spareRows);
    int row = 1;
    for (auto sample = newestFirst.rbegin(); sample != newestFirst.rend(); ++sample, ++row) {
        grid_cells::SetCell(grid, 0, row, std::to_string(sample->Second));
        grid_cells::SetCell(grid, 1, row, std::to_string(sample->HeartRate));
        grid_cells::SetCell(grid, 2, row, std::to_string(sample->Rpm));
        grid_cells::SetCell(grid, 3, row, Format::Float(sample->Power * powerFactor));
    }
}

void TBaseAnalyzeForm::FillBorgRows(bool borgOn, const std::vector<int32_t>& ratings, int initialRows) {
    BorgStringGrid->clearContents();
    grid_cells::SetRowCount(*BorgStringGrid, initialRows);
    BorgsIndexGroupBox->setVisible(borgOn);
    if (!borgOn) return;
    int row = 1;
    for (const int32_t rating : ratings) {
        grid_cells::SetRowCount(*BorgStringGrid, grid_cells::RowCount(*BorgStringGrid) + 1);
        grid_cells::SetCell(*BorgStringGrid, 0, row, std::to_string(row));
        grid_cells::SetCell(*BorgStringGrid, 1, row, std::to_string(rating));
        ++row;
    }
}

void TBaseAnalyzeForm::SetClassColour(const QColor& colour) {
    QPalette palette = ClassifyPanel->palette();
    palette.setColor(QPalette::Window, colour);
    ClassifyPanel->setPalette(palette);
}

// ---- report hooks ----

void TBaseAnalyzeForm::SetReportHeaderParams(report::Report& report) { analyze_frame::SetReportHeaderParams(report); }

void TBaseAnalyzeForm::SetTranslatedReportParam(report::Report& report, const std::string& key, std::string text) {
    report.Parameters()[key] = std::move(text);
}

report::Page* TBaseAnalyzeForm::FindReportPage(report::Report& report, const std::string& name) {
    return analyze_report::FindReportComponent(report, name).page;
}

report::ImageItem* TBaseAnalyzeForm::FindReportImage(report::Page& parent, const std::string& name) {
    return parent.FindImage(name);
}

void TBaseAnalyzeForm::PutChartIntoReport(report::Report& report) {
    report::Page* page = FindReportPage(report, analyze_report::kTestGraphPage);
    if (!page) return;
    report::ImageItem* image = FindReportImage(*page, analyze_report::kTestGraphBitmap);
    if (!image) return;
    image->png =
        chart_kit::ChartPicture(*TestChart, chart_kit::PictureSizeFor(image->box.width, image->box.height));
}

void TBaseAnalyzeForm::PutLogoIntoReport(report::Report& report) {
    if (report.Pages().empty()) return;
    report::ImageItem* logo = report.Pages().front().FindImage(analyze_report::kLogoImage);
    if (!logo) return;
    std::string relative = analyze_frame::kReportLogo;
    for (char& c : relative)
        if (c == '\\') c = '/';
    const QImage picture(ToQString(Paths::Join(Paths::ProgramFolder(), relative)));
    if (picture.isNull()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    logo->png.assign(bytes.begin(), bytes.end());
}

void TBaseAnalyzeForm::PutChartsIntoReport(report::Report& report, const std::string& pageName,
                                           const std::string& imageName, QChartView& chart) {
    if (report::Page* page = FindReportPage(report, pageName))
        if (report::ImageItem* picture = FindReportImage(*page, imageName))
            picture->png = chart_kit::ChartPicture(
                chart, chart_kit::PictureSizeFor(picture->box.width, picture->box.height));
    PutChartIntoReport(report);
    PutLogoIntoReport(report);
}

// ---- activation ----

void TBaseAnalyzeForm::FormActivate() {
    if (printExport_) printExport_->Activate();
}

void TBaseAnalyzeForm::FormClose() {
    if (printExport_) printExport_->Deactivate();
}

void TBaseAnalyzeForm::FitToText() {
    grid_cells::FitHeaderWidths(*TestDataStringGrid);
    grid_cells::FitHeaderWidths(*BorgStringGrid);
    PersonInfoGroupBox->FitToText();
}

void TBaseAnalyzeForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitToText();
}

// ---- tags and signals ----

namespace {

// A new tag is stored on one line.
std::string JoinLines(const std::string& text) {
    std::string joined;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        joined += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    return joined;
}

TestTag* FindTagAt(std::vector<TestTag>& tags, int second) {
    for (TestTag& tag : tags)
        if (tag.Seconds == second) return &tag;
    return nullptr;
}

}  // namespace

bool TBaseAnalyzeForm::SaveTagAt(CIxoBDataManager& data, std::vector<TestTag>& tags, const std::string& tableName,
                                 double testCreated, int second, int position) {
    const std::string trimmed = TrimAnsiString(TagInfoMemo->toPlainText().toStdString());
    std::string info;
    if (TestTag* found = FindTagAt(tags, second)) {
        TestTag replacement = *found;
        replacement.Info = trimmed;
        const int32_t id = data.AddTag(replacement);
        if (id == 0) return false;
        if (!data.DeleteTag(*found)) {
            replacement.ID = id;
            data.DeleteTag(replacement);
            return false;
        }
        found->Info = trimmed;
        found->ID = id;
        info = found->Info;
        TagSeries->RemoveAtX(second);
    } else {
        TestTag tag;
        tag.TestCreated = testCreated;
        tag.TableName = tableName;
        tag.Seconds = second;
        tag.Info = JoinLines(trimmed);
        tag.ID = data.AddTag(tag);
        if (tag.ID == 0) return false;
        tags.push_back(tag);
        info = tag.Info;
    }
    AddTagPoint(second, info);
    grid_cells::SetCell(*TestDataStringGrid, TagColumn(), position + 1, info);
    SetSelectedTagCell(info, position);
    SaveBitBtn->setEnabled(false);
    RemoveBitBtn->setEnabled(true);
    return true;
}

void TBaseAnalyzeForm::AddTagPointOnSample(int second, const std::string& info,
                                           const std::vector<TestParams::TestData>& newestFirst) {
    if (const TestParams::TestData* sample = analyze_frame::SampleOfSecond(newestFirst, second))
        TagSeries->Add(second, sample->HeartRate, ToQString(info));
}

bool TBaseAnalyzeForm::DeleteSignalAt(CIxoBDataManager& data, std::vector<TestSignal>& signals, int index) {
    if (index < 0 || static_cast<size_t>(index) >= signals.size()) return false;
    if (!data.DeleteSignal(signals[static_cast<size_t>(index)])) return false;
    signals.erase(signals.begin() + index);
    return true;
}

void TBaseAnalyzeForm::RemoveTagAt(CIxoBDataManager& data, std::vector<TestTag>& tags, int second, int position) {
    TestTag* found = FindTagAt(tags, second);
    if (!found) return;
    if (!data.DeleteTag(*found)) return;
    TagSeries->RemoveAtX(second);
    grid_cells::SetCell(*TestDataStringGrid, TagColumn(), position + 1, "");
    SetSelectedTagCell("", position);
    tags.erase(tags.begin() + (found - tags.data()));
    {
        const QSignalBlocker blocker(TagInfoMemo);
        TagInfoMemo->clear();
    }
    SaveBitBtn->setEnabled(false);
    RemoveBitBtn->setEnabled(false);
}

void TBaseAnalyzeForm::ShowTags(const std::vector<TestTag>& tags,
                                const std::vector<TestParams::TestData>& newestFirst) {
    TagSeries->Clear();
    for (const TestTag& tag : tags) {
        const auto row = analyze_frame::GridRowOfSecond(newestFirst, tag.Seconds);
        if (!row) continue;
        grid_cells::SetCell(*TestDataStringGrid, TagColumn(), *row, tag.Info);
        AddTagPoint(tag.Seconds, tag.Info);
    }
    SetSelectedTagCell(grid_cells::Cell(*TestDataStringGrid, TagColumn(), 1), 0);
}

std::optional<int> TBaseAnalyzeForm::EditorSecond(const std::vector<TestParams::TestData>& newestFirst) const {
    const int row = TagUpDown->value() + 1;
    if (row < 1 || row > static_cast<int>(newestFirst.size())) return std::nullopt;
    return newestFirst[newestFirst.size() - static_cast<size_t>(row)].Second;
}

void TBaseAnalyzeForm::FillSignalColumns(const std::vector<TestSignal>& signals, int fixedColumns,
                                         const std::function<void(int)>& deleteSignal) {
    QTableWidget& grid = *TestDataStringGrid;
    grid.setColumnCount(fixedColumns);
    DeleteSignalsItem->clear();
    DeleteSignalsItem->setEnabled(false);
    for (QLineSeries* series : signalSeries_) {
        TestChartChart()->removeSeries(series);
        delete series;
    }
    signalSeries_.clear();
    for (size_t i = 0; i < signals.size(); ++i) {
        const TestSignal& signal = signals[i];
        DeleteSignalsItem->setEnabled(true);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        const int column = grid.columnCount();
        grid.setColumnCount(column + 1);
        grid_cells::SetCell(grid, column, 0, signal.SignalName);

        QAction* item = DeleteSignalsItem->addAction(ToQString(signal.SignalName));
        item->setData(static_cast<int>(i));
        connect(item, &QAction::triggered, this,
                Guarded([deleteSignal, index = static_cast<int>(i)] { deleteSignal(index); }));

        auto* series = new QLineSeries;
        series->setObjectName("SignalSeries");
        series->setName(ToQString(signal.SignalName));
        series->setColor(QColor(0x00, 0x80, 0x80));
        QList<QPointF> points;
        const int rows = grid_cells::RowCount(grid);
        for (size_t j = 0; j < signal.Data.size(); ++j) {
            const int row = static_cast<int>(j) + 1;
            if (row < rows) grid_cells::SetCell(grid, column, row, Format::Float(signal.Data[j]));
            points.append(QPointF(static_cast<double>(j), signal.Data[j]));
        }
        series->replace(points);
        AddTestChartSeries(series, true);
        signalSeries_.push_back(series);
    }
    FitToText();
}

void TBaseAnalyzeForm::DropSignalSeries(int index) {
    if (index < 0 || static_cast<size_t>(index) >= signalSeries_.size()) return;
    QLineSeries* series = signalSeries_[static_cast<size_t>(index)];
    TestChartChart()->removeSeries(series);
    delete series;
    signalSeries_.erase(signalSeries_.begin() + index);
}

void TBaseAnalyzeForm::UseAddSignalForm(CIxoBDataManager& data) {
    addSignalDialog_ = [&data](QWidget* owner, int testSeconds, const std::string& tableName, double testCreated) {
        return RunAddSignalForm(owner, testSeconds, {tableName, testCreated}, data);
    };
}

bool TBaseAnalyzeForm::RunAddSignalDialog(int testSeconds, const std::string& tableName, double testCreated) {
    return addSignalDialog_ && addSignalDialog_(this, testSeconds, tableName, testCreated);
}

std::vector<QLineEdit*> TBaseAnalyzeForm::AddTestParametersGroupBox(const std::vector<TestParameterRow>& rows) {
    std::vector<QLineEdit*> edits;
    TestParametersGroupBox = AddParameterBox("TestParametersGroupBox", "Test Parameters", rows, edits);
    AnalyzeSideLayout()->removeWidget(TestParametersGroupBox);
    AnalyzeSideLayout()->insertWidget(0, TestParametersGroupBox);
    return edits;
}

QGroupBox* TBaseAnalyzeForm::AddParameterBox(const char* name, const char* title,
                                             const std::vector<TestParameterRow>& rows,
                                             std::vector<QLineEdit*>& edits) {
    QGroupBox* box = NamedGroup(name, title, AnalyzeTabSheet);
    auto* grid = new QGridLayout(box);
    int line = 0;
    for (const TestParameterRow& row : rows) {
        QLineEdit* edit = ReadOnlyEdit(row.editName, box);
        grid->addWidget(NamedLabel(row.labelName, row.labelText, box), line, 0);
        grid->addWidget(edit, line++, 1);
        edits.push_back(edit);
    }
    AnalyzeSideLayout()->addWidget(box);
    return box;
}
