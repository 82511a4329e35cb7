/*
 * Keeps the tag editor, sample grid, second up-down and chart in step, and manages the added
 * signals. A choice in the grid or the up-down moves the other one, with selecting_ and signal
 * blockers stopping the echo. Saving and removing go to the data manager first and change the tag
 * list, grid and chart only after it succeeds. Tags whose second has no sample have no grid row
 * and live in tagsWithoutSample_. Signals get a grid column, a menu entry and a chart series each,
 * rebuilt together.
 */
#include "exercise/frame/ui/BaseAnalyzeForm.h"

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "base/FormatSettings.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/QtText.h"
#include "data/IxoBDataManager.h"
#include "data/TestSignal.h"
#include "data/TestTag.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/AddSignalForm.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"

// ---- tag editor ----

void TBaseAnalyzeForm::SelectTagRow(int row) {
    const TagCellEditor::Selection selection = tagEditor_.Select(row);
    shownTagWithoutSample_.reset();
    {
        // Loading the text must not count as typing. Unblocked, it would run TagInfoMemoChange,
        // which passes the text to the editor as an edit and may enable Save.
        const QSignalBlocker blocker(TagInfoMemo);
        TagInfoMemo->setPlainText(ToQString(selection.memo));
    }
    SaveBitBtn->setEnabled(selection.saveEnabled);
    RemoveBitBtn->setEnabled(selection.removeEnabled);
}

// A tag whose second has no sample has no grid row: the editor puts back the
// unsaved edit of the row it leaves and holds none, so typing writes no cell,
// and the memo shows the stored text.
void TBaseAnalyzeForm::ShowTagWithoutSample(int second) {
    const auto tag = tagsWithoutSample_.find(second);
    if (tag == tagsWithoutSample_.end()) return;
    tagEditor_.Release();
    shownTagWithoutSample_ = second;
    // No current cell: the grid's handler takes no row from it.
    TestDataStringGrid->setCurrentCell(-1, -1);
    TestDataStringGrid->clearSelection();
    {
        const QSignalBlocker blocker(TagInfoMemo);
        TagInfoMemo->setPlainText(ToQString(tag->second));
    }
    // The memo shows the stored text, so there is nothing to save yet, while the tag itself can be
    // removed.
    SaveBitBtn->setEnabled(false);
    RemoveBitBtn->setEnabled(true);
}

void TBaseAnalyzeForm::TagUpDownClick(int second) {
    if (selecting_) return;
    const auto row = TagUpDown->Seconds().RowOf(second);
    // Chosen again where it stands: an unsaved edit stays.
    const bool standing = row ? *row == tagEditor_.SelectedRow() && TestDataStringGrid->currentRow() == *row
                              : shownTagWithoutSample_ == second;
    if (standing) return;
    if (!row) {
        ShowTagWithoutSample(second);
        return;
    }
    // setCurrentCell below fires currentCellChanged. The flag makes TestDataStringGridSelectCell
    // return at once, so the row is not selected a second time.
    selecting_ = true;
    SelectTagRow(*row);
    TestDataStringGrid->setCurrentCell(*row, 0);
    TestDataStringGrid->scrollToItem(TestDataStringGrid->item(*row, 0));
    selecting_ = false;
}

// A row below the samples has nothing to tag: the editor stays where it is.
void TBaseAnalyzeForm::TestDataStringGridSelectCell(int, int row) {
    if (selecting_) return;
    // The row counts the header as 0, while samples count from 0: the first sample arrives as row
    // 1 and is looked up as 0.
    const auto second = TagUpDown->Seconds().SecondOf(row - 1);
    if (!second) return;
    selecting_ = true;
    {
        // The up-down follows the grid silently here, so it does not report the new second as a
        // choice of its own.
        const QSignalBlocker blocker(TagUpDown);
        TagUpDown->setValue(*second);
    }
    SelectTagRow(row - 1);
    selecting_ = false;
}

// Without a second to save at (no sample and no tag) Save stays off.
void TBaseAnalyzeForm::TagInfoMemoChange() {
    tagEditor_.Edit(TagInfoMemo->toPlainText().toStdString());
    SaveBitBtn->setEnabled(EditorSecond().has_value());
}

void TBaseAnalyzeForm::ShowTagsCheckBoxClick() { TagSeries->SetMarksVisible(ShowTagsCheckBox->isChecked()); }

// ---- tags and signals ----

namespace {

// A new tag is stored on one line.
std::string JoinLines(const std::string& text) {
    std::string joined;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR before an LF is dropped and the LF becomes the space, so "a\r\nb" gives "a b" with
        // one space, not two. A lone CR or LF also becomes a space.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        joined += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    return joined;
}

// Returns the first tag at the second, or null. The pointer leads into the vector and is no longer
// valid once the vector grows or an element before it is erased.
TestTag* FindTagAt(std::vector<TestTag>& tags, int second) {
    for (TestTag& tag : tags)
        if (tag.Seconds == second) return &tag;
    return nullptr;
}

}  // namespace

// Stores the memo text as the tag at this second, replacing an existing tag or adding a new one.
// It returns false when there is nothing to save at or the data manager fails, and then the list,
// grid and chart are unchanged.
bool TBaseAnalyzeForm::SaveTagAt(CIxoBDataManager& data, std::vector<TestTag>& tags,
                                 const std::string& tableName, double testCreated, int second) {
    const auto row = TagUpDown->Seconds().RowOf(second);
    TestTag* found = FindTagAt(tags, second);
    // A second without a sample takes only a new text for its stored tag.
    if (!row && !found) return false;
    const std::string trimmed = TrimAnsiString(TagInfoMemo->toPlainText().toStdString());
    std::string info;
    if (found) {
        TestTag replacement = *found;
        replacement.Info = trimmed;
        // The new record is added before the old one is deleted, so a failed add leaves the old
        // tag in place. An ID of 0 means the add failed.
        const int32_t id = data.AddTag(replacement);
        if (id == 0) return false;
        if (!data.DeleteTag(*found)) {
            // The old record could not be deleted, so the new one is taken back under its own ID.
            // Otherwise both could remain for the same second.
            replacement.ID = id;
            data.DeleteTag(replacement);
            return false;
        }
        found->Info = trimmed;
        found->ID = id;
        info = found->Info;
        // The old point goes first, because AddTagPoint below adds a point for either case.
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
    if (row) {
        // Grid cells count the header as row 0, so the sample in row 0 is written to cell row 1.
        grid_cells::SetCell(*TestDataStringGrid, TagColumn(), *row + 1, info);
        SetSelectedTagCell(info, *row);
    } else {
        tagsWithoutSample_[second] = info;
    }
    SaveBitBtn->setEnabled(false);
    RemoveBitBtn->setEnabled(true);
    return true;
}

void TBaseAnalyzeForm::AddTagPointOnCurve(int second, const std::string& info,
                                          const std::vector<TestParams::TestData>& newestFirst) {
    // If no heart rate is found for the second, the point sits at the lower end of the left axis,
    // where it is still visible.
    const double height = analyze_frame::TagPointHeartRate(newestFirst, second).value_or(kLeftAxisMinimum);
    TagSeries->Add(second, height, ToQString(info));
}

bool TBaseAnalyzeForm::DeleteSignalAt(CIxoBDataManager& data, std::vector<TestSignal>& signals, int index) {
    // The negative test comes first, because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= signals.size()) return false;
    // The list is changed only after the data manager has deleted the signal, so a failure leaves
    // both alike.
    if (!data.DeleteSignal(signals[static_cast<size_t>(index)])) return false;
    signals.erase(signals.begin() + index);
    return true;
}

void TBaseAnalyzeForm::RemoveTagAt(CIxoBDataManager& data, std::vector<TestTag>& tags, int second) {
    const auto row = TagUpDown->Seconds().RowOf(second);
    TestTag* found = FindTagAt(tags, second);
    // The tag must be stored and also shown somewhere, in a sample row or among the tags without a
    // sample. Otherwise nothing is removed.
    if (!found || (!row && !tagsWithoutSample_.count(second))) return;
    if (!data.DeleteTag(*found)) return;
    TagSeries->RemoveAtX(second);
    if (row) {
        grid_cells::SetCell(*TestDataStringGrid, TagColumn(), *row + 1, "");
        SetSelectedTagCell("", *row);
    }
    // The distance from the start of the data is the tag's index. After the erase, found must not
    // be used again.
    tags.erase(tags.begin() + (found - tags.data()));
    {
        const QSignalBlocker blocker(TagInfoMemo);
        TagInfoMemo->clear();
    }
    SaveBitBtn->setEnabled(false);
    RemoveBitBtn->setEnabled(false);
    if (!row) {
        // The second is forgotten before the up-down moves, since a move can lead to
        // TagUpDownClick, which reads both of these members.
        tagsWithoutSample_.erase(second);
        shownTagWithoutSample_.reset();
        // Its second is gone from the up-down, which moves on as on any move.
        TagUpDown->DropTagSecond(second);
    }
}

// Replaces the shown tags with the given list and then loads the editor for the second the up-down
// stands on.
void TBaseAnalyzeForm::ShowTags(const std::vector<TestTag>& tags,
                                const std::vector<TestParams::TestData>& newestFirst) {
    std::vector<int> tagSeconds;
    for (const TestTag& tag : tags) tagSeconds.push_back(tag.Seconds);
    // The tag seconds are passed along with the samples, so the up-down can also reach a tag that
    // has no sample.
    TagUpDown->SetSeconds(SampleSeconds(newestFirst, tagSeconds));
    const SampleSeconds& seconds = TagUpDown->Seconds();
    TagSeries->Clear();
    tagsWithoutSample_.clear();
    for (const TestTag& tag : tags) {
        // A tag with a sample goes into its grid row, the others into the map. emplace keeps the
        // first of two tags at the same second, the one FindTagAt would also find.
        if (const auto row = seconds.RowOf(tag.Seconds))
            grid_cells::SetCell(*TestDataStringGrid, TagColumn(), *row + 1, tag.Info);
        else
            tagsWithoutSample_.emplace(tag.Seconds, tag.Info);
        AddTagPoint(tag.Seconds, tag.Info);
    }
    // The row the editor held belongs to the earlier content, so it is dropped before a new one is
    // selected.
    tagEditor_.ForgetRow();
    shownTagWithoutSample_.reset();
    if (const auto row = seconds.RowOf(TagUpDown->value()))
        SetSelectedTagCell(grid_cells::Cell(*TestDataStringGrid, TagColumn(), *row + 1), *row);
    else
        ShowTagWithoutSample(TagUpDown->value());
}

// Gives the second that Save would use, or nothing if the up-down's value is not one it can reach.
// TagInfoMemoChange enables Save by this.
std::optional<int> TBaseAnalyzeForm::EditorSecond() const {
    const int second = TagUpDown->value();
    if (!TagUpDown->Seconds().Reaches(second)) return std::nullopt;
    return second;
}

// Extends the chart's end to the last tag without a sample. With an end of 600 and such a tag at
// 640 the result is 640; with the tag at 500 it stays 600.
double TBaseAnalyzeForm::TestChartEndWithTags(double end) const {
    if (tagsWithoutSample_.empty()) return end;
    return std::max(end, static_cast<double>(tagsWithoutSample_.rbegin()->first));
}

// Rebuilds the signal columns, delete menu and curves from scratch, so it can be called again
// after the list changes.
void TBaseAnalyzeForm::FillSignalColumns(const std::vector<TestSignal>& signals, int fixedColumns,
                                         const std::function<void(int)>& deleteSignal) {
    QTableWidget& grid = *TestDataStringGrid;
    // Cutting the grid back to the fixed columns drops the signal columns of the previous call.
    grid.setColumnCount(fixedColumns);
    DeleteSignalsItem->clear();
    DeleteSignalsItem->setEnabled(false);
    for (QLineSeries* series : signalSeries_) {
        // removeSeries hands ownership back to the caller, so the series has to be deleted here.
        TestChartChart()->removeSeries(series);
        delete series;
    }
    signalSeries_.clear();
    for (size_t i = 0; i < signals.size(); ++i) {
        const TestSignal& signal = signals[i];
        DeleteSignalsItem->setEnabled(true);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The old column count is the index of the new column: with 5 columns, the signal goes
        // into column 5.
        const int column = grid.columnCount();
        grid.setColumnCount(column + 1);
        grid_cells::SetCell(grid, column, 0, signal.SignalName);

        QAction* item = DeleteSignalsItem->addAction(ToQString(signal.SignalName));
        item->setData(static_cast<int>(i));
        // The index is captured by value and refers to this list. Once a signal is deleted, later
        // ones move down by one, so the menu has to be filled again.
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
            // Value 0 belongs in cell row 1, below the header. Values past the last grid row get
            // no cell but still a point on the curve, with their index as x.
            if (row < rows) grid_cells::SetCell(grid, column, row, Format::Float(signal.Data[j]));
            points.append(QPointF(static_cast<double>(j), signal.Data[j]));
        }
        series->replace(points);
        AddTestChartSeries(series, true);
        signalSeries_.push_back(series);
    }
    FitToText();
}

// Takes one curve off the chart and deletes it; an index out of range does nothing. Later curves
// move down by one, as the signals do in DeleteSignalAt. Grid column and menu entry are not
// touched.
void TBaseAnalyzeForm::DropSignalSeries(int index) {
    if (index < 0 || static_cast<size_t>(index) >= signalSeries_.size()) return;
    QLineSeries* series = signalSeries_[static_cast<size_t>(index)];
    TestChartChart()->removeSeries(series);
    delete series;
    signalSeries_.erase(signalSeries_.begin() + index);
}

void TBaseAnalyzeForm::UseAddSignalForm(CIxoBDataManager& data) {
    // The data manager is held by reference, so it must outlive the use of this dialog function.
    addSignalDialog_ = [&data](QWidget* owner, int testSeconds, const std::string& tableName,
                               double testCreated) {
        return RunAddSignalForm(owner, testSeconds, {tableName, testCreated}, data);
    };
}

bool TBaseAnalyzeForm::RunAddSignalDialog(int testSeconds, const std::string& tableName, double testCreated) {
    // Without a dialog function the result is false. The test also matters because calling an
    // empty std::function throws.
    return addSignalDialog_ && addSignalDialog_(this, testSeconds, tableName, testCreated);
}
