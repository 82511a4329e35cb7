#include "compare/ui/CompareForm.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/DateTime.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/PrintExportHook.h"
#include "base/ui/QtText.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowSizing.h"
#include "compare/ComparisonReports.h"
#include "compare/ui/CompareChart.h"
#include "compare/ui/ComparisonGridModel.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"

namespace cv = comparison_view;

TCompareForm::TCompareForm(WindowContext& context, CompareTestType type, CIxoBDataManager& data)
    : QWidget(context.owner ? context.owner : (context.mainWindow ? context.mainWindow->Window() : nullptr),
              Qt::Tool),
      data_(data),
      mainWindow_(context.mainWindow),
      model_(type) {
    setObjectName("CompareForm");
    setAttribute(Qt::WA_DeleteOnClose);
    // A comparison prints, it exports nothing.
    printExport_ = PrintExportHook::Install(*this, mainWindow_, [this] { PrintComparison(); });
    setWindowTitle("CompareForm");
    OpenAtNeededSize(*this, {681, 435});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // At least 663 x 435, and more when larger fonts need it.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("MainPageControl");
    pages_->setMinimumHeight(316);
    QWidget* statistics = BuildStatisticsPage();
    pages_->addTab(statistics, "Statistics");
    chart_ = new CompareChart(this);
    chart_->setObjectName("ComparisionTabSheet");
    pages_->addTab(chart_, "Comparision");
    pages_->setCurrentWidget(chart_);
    layout->addWidget(pages_, 3);

    grid_ = new QTableView(this);
    grid_->setObjectName("InfoStringGrid");
    gridModel_ = new ComparisonGridModel(model_, grid_);
    grid_->setModel(gridModel_);
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setMinimumSize(cv::kMinimumWidth, 435 - 316);
    for (int c = 0; c < cv::kColumnCount; ++c) grid_->setColumnWidth(c, cv::kColumnWidths[c]);
    layout->addWidget(grid_, 1);

    popup_ = new QMenu(grid_);
    popup_->setObjectName("GridPopupMenu");
    QAction* remove = popup_->addAction("Remove selected test from list");
    remove->setObjectName("Remove");
    connect(remove, &QAction::triggered, this, Guarded([this] { RemoveClick(); }));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            Guarded([this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); }));
    connect(grid_, &QTableView::clicked, this, Guarded([this] { InfoStringGridClick(); }));
    connect(chart_, &CompareChart::PointClicked, this, Guarded([this](int row) { PointClick(row); }));

    TranslateCaptions();
    FitEdits();
}

TCompareForm::~TCompareForm() {
#if defined(__GLIBC__)
    // glibc keeps the heap a comparison of thousands of tests freed for its next
    // use; the program may never compare again. Given back once the window's
    // children, deleted after this, are gone too.
    if (qApp) QTimer::singleShot(0, qApp, [] { malloc_trim(0); });
#endif
}

QWidget* TCompareForm::BuildStatisticsPage() {
    auto* page = new QWidget;
    page->setObjectName("StatisticsTabSheet");
    auto* layout = new QGridLayout(page);
    // Each edit is wide enough for what it shows: a date, a result or a count.
    const auto edit = [](const char* name, QWidget* parent, const char* widest = "0000,00") {
        QLineEdit* e = NamedEdit(name, parent);
        e->setReadOnly(true);
        e->setProperty("widest", widest);
        return e;
    };
    const char* kDate = "00.00.0000  00:00:00";

    auto* general = new QGroupBox("General Information", page);
    general->setObjectName("GeneralInfoGroupBox");
    auto* generalLayout = new QFormLayout(general);
    subjectEdit_ = edit("SubjectEdit", general);
    generalLayout->addRow(NamedLabel("SubjectToCompareLabel", "Subject to compare:", general), subjectEdit_);
    whoEdit_ = edit("WhoEdit", general);
    generalLayout->addRow(NamedLabel("NameLabel", "Name:", general), whoEdit_);
    generalLayout->addRow(NamedLabel("TestTypeLabel", "Test Type:", general), edit("TestTypeEdit", general));
    auto* amount = new QGroupBox("Number and Time", general);
    amount->setObjectName("AmountAndTimeGroupBox");
    auto* amountLayout = new QFormLayout(amount);
    amountLayout->addRow(NamedLabel("AmountLabel", "Total amount of the tests:", amount),
                         edit("HowManyEdit", amount));
    amountLayout->addRow(NamedLabel("DoneFromLabel", "Done from:", amount),
                         edit("TestsDoneToEdit", amount, kDate));
    amountLayout->addRow(NamedLabel("DoneToLabel", "to:", amount), edit("TestsDoneFromEdit", amount, kDate));
    generalLayout->addRow(amount);

    auto* results = new QGroupBox("Results", page);
    results->setObjectName("ResultsGroupBox");
    auto* resultsLayout = new QGridLayout(results);
    resultsLayout->addWidget(NamedLabel("AverageLabel", "Average of all tests [ml/kg/min]:", results), 0, 0);
    resultsLayout->addWidget(edit("AverageEdit", results), 0, 1);
    const auto addResult = [&](int row, const char* name, const char* caption, const char* value,
                               const char* dateLabel, const char* date, const char* numberLabel,
                               const char* number) {
        resultsLayout->addWidget(NamedLabel(name, caption, results), row, 0);
        resultsLayout->addWidget(edit(value, results), row, 1);
        auto* detail = new QHBoxLayout;
        detail->addWidget(NamedLabel(dateLabel, "Date:", results));
        detail->addWidget(edit(date, results, kDate), 1);
        detail->addWidget(NamedLabel(numberLabel, "Test number:", results));
        detail->addWidget(edit(number, results, "0000"));
        resultsLayout->addLayout(detail, row + 1, 0, 1, 2);
    };
    addResult(1, "BestLabel", "The best result  [ml/kg/min]:", "BestResultEdit", "BestDateLabel", "DateBestEdit",
              "BestNumberLabel", "BestNumberEdit");
    addResult(3, "WorstLabel", "The worst result [ml/kg/min]:", "WorstResultEdit", "WorstDateLabel", "DateWorstEdit",
              "WorstNumberLabel", "WorstNumberEdit");
    resultsLayout->setRowStretch(5, 1);

    layout->addWidget(general, 0, 0);
    layout->addWidget(results, 0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    // Display only.
    general->setEnabled(false);
    results->setEnabled(false);
    // What the count and the figures leave out, as under the chart: outside the
    // boxes, which are disabled and would grey it as if it did not hold.
    leftOutLabel_ = new QLabel(page);
    leftOutLabel_->setObjectName("StatisticsLeftOutLabel");
    leftOutLabel_->setWordWrap(true);
    leftOutLabel_->hide();
    layout->addWidget(leftOutLabel_, 1, 0, 1, 2);
    return page;
}

void TCompareForm::TranslateCaptions() {
    for (const char* name :
         {"StatisticsTabSheet", "ComparisionTabSheet", "GeneralInfoGroupBox", "AmountAndTimeGroupBox", "ResultsGroupBox",
          "SubjectToCompareLabel", "NameLabel", "TestTypeLabel", "AmountLabel", "DoneFromLabel", "DoneToLabel",
          "AverageLabel", "BestLabel", "BestDateLabel", "BestNumberLabel", "WorstLabel", "WorstDateLabel",
          "WorstNumberLabel"}) {
        TranslateControl("CompareForm", findChild<QWidget*>(name));
    }
}

QLineEdit* TCompareForm::StatisticsEdit(const char* name) const { return findChild<QLineEdit*>(name); }
QLabel* TCompareForm::StatisticsLabel(const char* name) const { return findChild<QLabel*>(name); }

bool TCompareForm::Open(const std::function<void()>& endWaitCursor) {
    const auto readingDone = [&] {
        if (endWaitCursor) endWaitCursor();
    };
    // Begun before the load's reads, so that a box one of them showed is the only one.
    CaIxoDatabase::ViewRead reading(data_.GetDatabase());
    const ComparisonLoad load = LoadTests();
    if (!load) {
        readingDone();
        const TextCtrl& t = TextCtrl::Instance();
        if (load.lockStopped)
            reading.TellStopped();
        else if (mainWindow_)
            mainWindow_->Ui().ShowMessage(t.GetText("CompareForm", "_CompNoTests"),
                                          t.GetText("CompareForm", "_CompCaption"));
        deleteLater();
        return false;
    }
    // Recorded before it is drawn; a refused write's box comes with the normal cursor as every box does.
    OnOpened();
    chart_->AttachCursors();
    RefreshComparison();
    readingDone();
    // The rows read, where a lock kept others from being read.
    reading.TellStopped();
    return true;
}

int TCompareForm::SelectedRow() const {
    return cv::ClampRow(grid_->currentIndex().row() + 1, model_.RowCount());
}

int TCompareForm::TopRow() const {
    const int row = grid_->rowAt(0);
    return row < 0 ? 1 : row + 1;
}

void TCompareForm::SelectRow(int row) {
    if (model_.RowCount() == 0) return;
    grid_->setCurrentIndex(gridModel_->index(cv::ClampRow(row, model_.RowCount()) - 1, 0));
}

void TCompareForm::RefreshComparison() {
    model_.SortByDate();
    // Every class of this refresh (chart points, notes) comes from one reading of the norm files.
    model_.ReadNormTables();
    FillGrid();
    const std::vector<std::string> leftOut = cv::LeftOutLines(model_);
    ShowStatistics(leftOut);
    DrawChart();
    // The rows changed: whether a class comes from a stand-in norm row may too.
    chart_->SetNormNote(cv::NormNote(model_));
    chart_->SetLeftOutNote(leftOut);
    subjectEdit_->setText(SubjectText());
    whoEdit_->setText(WhoText());
}

void TCompareForm::FillGrid() {
    const int selected = SelectedRow();
    const int top = grid_->verticalScrollBar()->value();
    gridModel_->RowsChanged();
    FitColumns();
    SelectRow(selected);
    grid_->verticalScrollBar()->setValue(top);
}

void TCompareForm::ShowStatistics(const std::vector<std::string>& leftOutLines) {
    const cv::StatisticsTexts s = cv::StatisticsOf(model_);
    const std::pair<const char*, const std::string*> edits[] = {
        {"TestTypeEdit", &s.testType},     {"HowManyEdit", &s.count},         {"TestsDoneToEdit", &s.earliest},
        {"TestsDoneFromEdit", &s.latest},  {"AverageEdit", &s.average},       {"BestResultEdit", &s.best},
        {"DateBestEdit", &s.bestDate},     {"BestNumberEdit", &s.bestNumber}, {"WorstResultEdit", &s.worst},
        {"DateWorstEdit", &s.worstDate},   {"WorstNumberEdit", &s.worstNumber}};
    for (const auto& [name, text] : edits) StatisticsEdit(name)->setText(ToQString(*text));
    QStringList lines;
    for (const std::string& line : leftOutLines) lines.append(ToQString(line));
    leftOutLabel_->setText(lines.join('\n'));
    leftOutLabel_->setVisible(!lines.isEmpty());
}

void TCompareForm::DrawChart() {
    chart_->Draw(cv::BuildChart(model_, SelectedRow()));
    if (const auto captions = cv::PwcStatisticsCaptions(model_.Type())) {
        chart_->ShowAsPwc();
        StatisticsLabel("AverageLabel")->setText(ToQString(captions->average));
        StatisticsLabel("BestLabel")->setText(ToQString(captions->best));
        StatisticsLabel("WorstLabel")->setText(ToQString(captions->worst));
    }
}

void TCompareForm::RemoveClick() {
    const TextCtrl& t = TextCtrl::Instance();
    switch (model_.Remove(SelectedRow() - 1)) {
        case RemoveAnswer::NothingToRemove:
            if (mainWindow_) mainWindow_->Ui().ShowError(t.GetText("CompareForm", "_CompNothing"));
            return;
        case RemoveAnswer::CantRemoveAll:
            if (mainWindow_) mainWindow_->Ui().ShowError(t.GetText("CompareForm", "_CompCantRemoveAll"));
            return;
        case RemoveAnswer::Removed: RefreshComparison(); return;
    }
}

void TCompareForm::InfoStringGridClick() {
    if (model_.RowCount() > 0) DrawChart();
}

void TCompareForm::PointClick(int row) {
    if (row < 1 || row > model_.RowCount()) return;
    const int top = cv::TopRowAfterClick(row, TopRow());
    SelectRow(row);
    grid_->verticalScrollBar()->setValue(top - 1);
    RefreshComparison();
}

void TCompareForm::FormActivate() {
    if (printExport_) printExport_->Activate();
}

void TCompareForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitColumns();
}

void TCompareForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    FitEdits();
    FitColumns();
}

void TCompareForm::FitEdits() {
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const QString widest = e->property("widest").toString();
        if (!widest.isEmpty()) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(widest) + 16);
    }
}

void TCompareForm::FitColumns() {
    // The given widths, or what a larger font needs for the header and the cells.
    int others = 0;
    for (int c = 0; c < cv::kColumnCount; ++c) {
        if (c == 1) continue;
        grid_->resizeColumnToContents(c);
        grid_->setColumnWidth(c, std::max(cv::kColumnWidths[c], grid_->columnWidth(c)));
        others += grid_->columnWidth(c);
    }
    // The name column takes what the others leave beside the scroll bar, so the
    // last column ends at the list's edge; the list, and with it the window, is
    // never too narrow for the name's header.
    const int nameMinimum = std::max(80, grid_->horizontalHeader()->sectionSizeHint(1));
    const int chrome = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    grid_->setMinimumWidth(std::max(cv::kMinimumWidth, others + nameMinimum + chrome));
    grid_->setColumnWidth(1, std::max(grid_->width() - chrome - others, nameMinimum));
}

void TCompareForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    // In the centre of the screen, at the size the first show gave it; a frame
    // larger than the screen starts at its edge, so its title bar stays in reach.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize frame = frameGeometry().size();
        move(area.x() + std::max(0, (area.width() - frame.width()) / 2),
             area.y() + std::max(0, (area.height() - frame.height()) / 2));
    }
}

bool TCompareForm::RowsAgree() {
    if (comparison_report::VectorsAgree(model_)) return true;
    if (mainWindow_) mainWindow_->Ui().ShowError(TextCtrl::Instance().GetText("CompareForm", "_VectorError"));
    return false;
}

void TCompareForm::PrintComparison() {
    if (model_.RowCount() == 0 || !RowsAgree()) return;
    ShowReport(BuildReport());
}

comparison_report::Picture TCompareForm::ReportPicture() { return {chart_->Picture(), DateTime::Now()}; }

void TCompareForm::ShowReport(const report::Report& report) {
    ReportPreviewSettings settings;
    settings.modal = false;
    ShowReportPreview(this, report, settings);
}
