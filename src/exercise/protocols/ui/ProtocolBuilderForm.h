#pragma once
// The window in which a custom protocol is built, viewed and printed: a table
// and a staircase of the steps, single-step editing, a private cut, copy and
// paste, the two generators, the mode, and Save, which stores the record as a
// new protocol.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "base/Report.h"
#include "data/IxoProtocols.h"
#include "exercise/frame/ui/DialogRunner.h"
#include "exercise/protocols/ProtocolEditor.h"

class CIxoBDataManager;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
class ShellOpener;

class TProtocolBuilderForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStartRows = 14;
    static constexpr std::uint32_t kMostLevel = 1400;

    using ReportShower = std::function<void(const report::Report&)>;

    // `protocol` is read now and written by Save only; it may be null.
    TProtocolBuilderForm(QWidget* parent, bool readOnly, CIxoCustomProtocol* protocol, CIxoBDataManager& data,
                         ShellOpener& shell);

    // Tests script the step, generator and mode dialogs and catch the report.
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    void SetReportShower(ReportShower shower) { showReport_ = std::move(shower); }

    const ProtocolEditor& Editor() const { return editor_; }
    // The table, then the chart.
    void RefreshProtocol();
    // The chart of the editor's steps alone, drawn anew.
    void FillChart();
    void UpdateButtons();
    void ClearProtocol();
    void DisableEditing();
    void CopySelection();
    report::Report BuildReport();
    void PrintProtocol();

    void AddStepSpeedButtonClick();
    void InsertSpeedButtonClick();
    void EditSpeedButtonClick();
    void RemStepSpeedButtonClick();
    void ClearSpeedButtonClick();
    void IncrementalSpeedButtonClick();
    void RampSpeedButtonClick();
    void ModeSpeedButtonClick();
    void SaveBitBtnClick();
    void Cut1Click();
    void Copy1Click();
    void PasteClick();
    void HelpSpeedButtonClick();

    QPushButton* Button(const char* name) const { return findChild<QPushButton*>(name); }
    QTableWidget* ProtocolStringGrid() const { return grid_; }
    QLineSeries* PowerForceSeries() const { return series_; }
    QValueAxis* LeftAxis() const { return leftAxis_; }
    QLabel* PowerLabel() const { return powerLabel_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* CreatorEdit() const { return creator_; }
    QPlainTextEdit* InfoMemo() const { return info_; }
    // The step rows the chart was drawn through, before the stairs were added.
    const std::vector<std::pair<double, double>>& ChartPoints() const { return chartPoints_; }
    // Rows counted from 0; -1 without a selection.
    int FirstSelectedRow() const;
    int SelectedRowCount() const;
    void SelectRows(int first, int last);

private:
    QWidget* BuildToolBar();
    QWidget* BuildTable();
    QWidget* BuildChart();
    QWidget* BuildDescription();
    void TranslateTexts();
    void ApplyModeTexts();
    void RemoveRows(int first, int count);
    void CollapseSelection();
    bool AskToReplaceSteps();
    void RunStepDialog(const std::string& caption, std::uint32_t& level, std::uint32_t& duration,
                       const std::function<void()>& onOk);
    QPixmap ChartOnWhite();

    ProtocolEditor editor_;
    CIxoCustomProtocol* protocol_;
    const bool readOnly_;
    CIxoBDataManager& data_;
    ShellOpener& shell_;
    DialogRunner runDialog_ = RunDialogModally;
    ReportShower showReport_;
    std::vector<CIxoCustomProtocol::Step> clipboard_;
    std::vector<std::pair<double, double>> chartPoints_;
    QTableWidget* grid_;
    QLabel* powerLabel_;
    QGroupBox* description_;
    QLineEdit* name_;
    QLineEdit* creator_;
    QPlainTextEdit* info_;
    QChartView* chartView_;
    QChart* chart_;
    QLineSeries* series_;
    QCategoryAxis* bottomAxis_;
    QValueAxis* leftAxis_;
};
