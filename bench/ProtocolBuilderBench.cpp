// The protocol builder's refresh at the longest ramp its dialog allows (999 min
// 59 s at 60 W/min: a step a second): from the ramp dialog's OK on a builder
// shown empty until the dialog has painted its table and its chart again,
// offscreen at 1000 x 700; beside it the chart alone (its fill from the
// editor's steps and its paint), timed again on the filled builder, with the
// target its fill keeps. The floor shows the same steps the plainest way: a
// table view over a model that writes each row's texts when the view asks for
// them, and a bare chart view whose one line series gets the stairs' lowest
// and highest point of each pixel column by one replace(), with plain value
// axes, both shown empty first and painted the same way; its chart alone is
// timed again likewise. The steps are taken from the program's editor before
// the floor's clock. Builder and floor in turns, after one of each unmeasured;
// fails when the floor's rows or stairs end elsewhere than the program's.
// Usage: tesval_bench_protocol_builder [--runs n]
#include <QAbstractTableModel>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "ColumnExtremes.h"
#include "FirstPaint.h"
#include "ProgramTexts.h"
#include "base/ui/ShellOpener.h"
#include "data/IxoBDataManager.h"
#include "exercise/protocols/ui/CreateRampForm.h"
#include "exercise/protocols/ui/ProtocolBuilderForm.h"

namespace {

using Steps = std::vector<CIxoCustomProtocol::Step>;

constexpr int kRampMinutes = 999;
constexpr int kRampSeconds = 59;
constexpr int kWattsPerMinute = 60;

// ---- the floor ----

class FloorSteps : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetSteps(const Steps& steps) {
        beginResetModel();
        starts_.clear();
        steps_ = steps;
        unsigned start = 0;
        for (const auto& step : steps_) {
            starts_.push_back(start);
            start += step.first;
        }
        starts_.push_back(start);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || starts_.empty() ? 0 : static_cast<int>(starts_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const auto row = static_cast<size_t>(index.row());
        const auto clock = [](unsigned s) { return QString::asprintf("%02u:%02u", s / 60, s % 60); };
        if (row == steps_.size()) {
            if (index.column() == 0) return clock(starts_[row]);
            return index.column() == 2 ? QStringLiteral("Finish") : QString();
        }
        switch (index.column()) {
            case 0: return clock(starts_[row]);
            case 1: return clock(steps_[row].first);
            default: return QString::number(steps_[row].second);
        }
    }

private:
    Steps steps_;
    std::vector<unsigned> starts_;
};

class FloorWindow {
public:
    FloorWindow() : window_(std::make_unique<QWidget>()) {
        auto* layout = new QHBoxLayout(window_.get());
        table_ = new QTableView;
        model_ = new FloorSteps(table_);
        table_->setModel(model_);
        layout->addWidget(table_);
        auto* chart = new QChart;
        chart->legend()->hide();
        series_ = new QLineSeries;
        chart->addSeries(series_);
        chart->createDefaultAxes();
        view_ = new QChartView(chart);
        layout->addWidget(view_, 1);
        bench::ShowUntilPainted(*window_, *view_->viewport());
    }
    void Fill(const Steps& steps) {
        model_->SetSteps(steps);
        FillChart(steps);
        bench::UntilPainted({table_->viewport(), view_->viewport()});
    }
    void FillChart(const Steps& steps) {
        QList<QPointF> stairs;
        stairs.reserve(2 * static_cast<qsizetype>(steps.size()));
        double second = 0, top = 0;
        for (const auto& [duration, level] : steps) {
            stairs.append(QPointF(second, level));
            second += duration;
            stairs.append(QPointF(second, level));
            top = std::max(top, static_cast<double>(level));
        }
        lastStair_ = stairs.back();
        series_->replace(bench::ColumnExtremes(stairs));
        series_->attachedAxes()[0]->setRange(0, second);
        series_->attachedAxes()[1]->setRange(0, top + 10);
    }
    double ChartSeconds(const Steps& steps) {
        return bench::TimeSeconds([&] {
            FillChart(steps);
            bench::UntilPainted({view_->viewport()});
        });
    }
    int Rows() const { return model_->rowCount(); }
    // Where the stairs end, before the columns' extremes were taken.
    QPointF LastStair() const { return lastStair_; }

private:
    std::unique_ptr<QWidget> window_;
    QTableView* table_;
    FloorSteps* model_;
    QLineSeries* series_;
    QChartView* view_;
    QPointF lastStair_;
};

// ---- the program ----

struct BuilderFigures {
    double refresh = 0;
    double chart = 0;
    double fill = 0;  // the chart's points and axes, before its paint
    Steps steps;
    int rows = 0;
    QPointF lastPoint;
};

BuilderFigures BuilderSeconds(CIxoBDataManager& data, ShellOpener& shell) {
    TProtocolBuilderForm form(nullptr, false, nullptr, data, shell);
    form.SetDialogRunner([](QDialog& dialog) {
        auto& ramp = dynamic_cast<TCreateRampForm&>(dialog);
        ramp.MinEdit()->setValue(kRampMinutes);
        ramp.SecEdit()->setValue(kRampSeconds);
        ramp.Increase().SetLevel(kWattsPerMinute);
        ramp.OkBitBtnClick();
        return ramp.result();
    });
    auto* chart = form.findChild<QChartView*>("ProtocolChart");
    if (!chart) throw std::runtime_error("the builder has no chart view");
    bench::ShowUntilPainted(form, *chart->viewport());
    BuilderFigures figures;
    figures.refresh = bench::TimeSeconds([&] {
        form.RampSpeedButtonClick();
        bench::UntilPainted({form.ProtocolStringGrid()->viewport(), chart->viewport()});
    });
    figures.chart = bench::TimeSeconds([&] {
        form.FillChart();
        bench::UntilPainted({chart->viewport()});
    });
    figures.fill = bench::TimeSeconds([&] { form.FillChart(); });
    bench::UntilPainted({chart->viewport()});
    figures.steps = form.Editor().GetSteps();
    figures.rows = form.ProtocolStringGrid()->rowCount();
    const QLineSeries* series = form.PowerForceSeries();
    figures.lastPoint = series->at(series->count() - 1);
    return figures;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!bench::LoadProgramTexts()) return 1;
    try {
        CIxoBDataManager data;
        ShellOpener shell;
        std::vector<double> refresh, chart, fill, floor, floorChart;
        BuilderFigures figures;
        for (int run = -1; run < runs; ++run) {
            figures = BuilderSeconds(data, shell);
            FloorWindow window;
            const double floorSeconds = bench::TimeSeconds([&] { window.Fill(figures.steps); });
            const double floorChartSeconds = window.ChartSeconds(figures.steps);
            if (window.Rows() != figures.rows)
                throw std::runtime_error("the floor shows " + std::to_string(window.Rows()) +
                                         " rows, the builder " + std::to_string(figures.rows));
            if (window.LastStair() != figures.lastPoint)
                throw std::runtime_error("the floor's stairs end elsewhere");
            if (run < 0) continue;
            refresh.push_back(figures.refresh);
            chart.push_back(figures.chart);
            fill.push_back(figures.fill);
            floor.push_back(floorSeconds);
            floorChart.push_back(floorChartSeconds);
        }
        std::printf(
            "the protocol builder after a ramp of %d min %d s at %d W/min (%zu steps), offscreen at "
            "1000 x 700, in turns with the floor, median of %d\n",
            kRampMinutes, kRampSeconds, kWattsPerMinute, figures.steps.size(), runs);
        bench::PrintHeader();
        const double whole = bench::Median(refresh);
        bench::Print("builder refresh, table and chart, to its paint", whole * 1e3,
                     bench::Median(floor) * 1e3, "ms");
        bench::Print("  of it the chart, filled and painted", bench::Median(chart) * 1e3,
                     bench::Median(floorChart) * 1e3, "ms");
        bench::PrintValue("  the chart, % of the refresh", 100 * bench::Median(chart) / whole, "%");
        bench::PrintLimit("  the chart's fill before its paint, target", bench::Median(fill) * 1e3, 200, "ms");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
