// An analysis window opened and its report made into a PDF file: the WHO
// window (the model of the stored-test windows) on a recorded 13-minute test,
// built and shown offscreen until it has painted, its report built with the
// test graph page (both charts drawn into pictures) and written as its
// preview's PDF button writes it: made in memory, then the file written whole.
// The floor is QPdfWriter drawing the same texts, lines and pictures, the
// pictures decoded beforehand, straight onto the same pages of the file. Peak
// RSS is printed beside it.
// Usage: tesval_bench_analysis_pdf [--runs n]
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "BenchReport.h"
#include "FirstPaint.h"
#include "base/DateTime.h"
#include "base/Paths.h"
#include "base/Report.h"
#include "base/UserPrompts.h"
#include "base/ui/ReportPdf.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/IxoPerson.h"
#include "exercise/frame/TestClassification.h"
#include "exercise/who_ymca/ui/WHOAnalyzeForm.h"

namespace {

// Three levels of four minutes and a cool-down, a sample a second, newest first as stored.
CIxoWHO RecordedWhoTest(CIxoPerson& person) {
    CIxoWHO test(&person);
    test.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3);
    test.Name = "WHO";
    test.Power1 = 60, test.Power2 = 90, test.Power3 = 120;
    test.Rate1 = 110, test.Rate2 = 125, test.Rate3 = 140;
    test.MaxHeartRate = 185;
    test.PersonWeight = 80;
    test.Recorded = 1;
    for (int s = 780; s >= 0; --s)
        test.Data.push_back({s, 100 + s / 10, s < 240 ? 60 : s < 480 ? 90 : 120, 0, 60});
    return test;
}

std::string PdfPath() {
    return (std::filesystem::temp_directory_path() /
            ("tesval-bench-analysis-" + std::to_string(getpid()) + ".pdf"))
        .string();
}

// Medians of its three steps beside the whole.
struct WindowTimes {
    double whole = 0, firstPaint = 0, report = 0, pdf = 0;
};

// The window to its first paint, then its report into the PDF file.
WindowTimes WindowSeconds(const CIxoWHO& test, CIxoBDataManager& data, const std::string& pdf, int runs,
                          report::Report* built = nullptr) {
    std::vector<double> whole, firstPaint, reports, pdfs;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<TWHOAnalyzeForm> form;
        report::Report report;
        whole.push_back(bench::TimeSeconds([&] {
            firstPaint.push_back(bench::TimeSeconds([&] {
                form = std::make_unique<TWHOAnalyzeForm>(test, true, nullptr, nullptr, data);
                form->setAttribute(Qt::WA_DeleteOnClose, false);
                bench::ShowUntilPainted(*form, *form);
            }));
            reports.push_back(bench::TimeSeconds([&] { report = form->BuildReport(); }));
            pdfs.push_back(bench::TimeSeconds([&] {
                std::string why;
                if (!WriteReportPdf(report, pdf, why)) std::abort();
            }));
        }));
        if (built) *built = report;
    }
    return {bench::Median(whole), bench::Median(firstPaint), bench::Median(reports), bench::Median(pdfs)};
}

// The report's own items drawn straight onto the PDF's pages.
double FloorSeconds(const report::Report& report, const std::string& pdf, int runs) {
    constexpr double kUnitsPerMm = 100, kMmPerPoint = 25.4 / 72;
    std::vector<std::vector<QImage>> pictures;
    for (const report::Page& page : report.Pages()) {
        pictures.emplace_back();
        for (const report::ImageItem* image : page.ItemsOf<report::ImageItem>())
            pictures.back().push_back(
                QImage::fromData(image->png.data(), static_cast<int>(image->png.size()), "PNG"));
    }
    const auto units = [&](const report::MmRect& b) {
        return QRectF(b.x * kUnitsPerMm, b.y * kUnitsPerMm, b.width * kUnitsPerMm, b.height * kUnitsPerMm);
    };
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(bench::TimeSeconds([&] {
            QPdfWriter writer(QString::fromStdString(pdf));
            writer.setTitle(QString::fromStdString(report.Name()));
            writer.setPageLayout(QPageLayout(
                QPageSize(QSizeF(report.PaperWidthMm(), report.PaperHeightMm()), QPageSize::Millimeter),
                report.GetOrientation() == report::Orientation::Portrait ? QPageLayout::Portrait
                                                                         : QPageLayout::Landscape,
                QMarginsF()));
            QPainter painter(&writer);
            const double scale = writer.width() / (report.PageWidthMm() * kUnitsPerMm);
            for (size_t p = 0; p < report.Pages().size(); ++p) {
                if (p > 0) writer.newPage();
                painter.save();
                painter.scale(scale, scale);
                size_t picture = 0;
                for (const report::Item& item : report.Pages()[p].items) {
                    if (const auto* text = std::get_if<report::TextItem>(&item)) {
                        QFont font = painter.font();
                        font.setPixelSize(std::max(1, qRound(text->pointSize * kMmPerPoint * kUnitsPerMm)));
                        font.setBold(text->bold);
                        painter.setFont(font);
                        painter.drawText(units(text->box), Qt::AlignLeft | Qt::AlignVCenter,
                                         QString::fromStdString(text->text));
                    } else if (const auto* line = std::get_if<report::LineItem>(&item)) {
                        painter.drawLine(QPointF(line->x1, line->y1) * kUnitsPerMm,
                                         QPointF(line->x2, line->y2) * kUnitsPerMm);
                    } else if (const auto* rect = std::get_if<report::RectItem>(&item)) {
                        painter.drawRect(units(rect->box));
                    } else if (const auto* image = std::get_if<report::ImageItem>(&item)) {
                        painter.drawImage(units(image->box), pictures[p][picture++]);
                    }
                }
                painter.restore();
            }
            painter.end();
        }));
    return bench::Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }
    if (!TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml") ||
        !TTestClassification::LoadNormTables()) {
        std::fprintf(stderr, "the language file or the norm tables are missing beside the program\n");
        return 1;
    }
    Settings::Instance().ReportType = 1;  // with the test graph page
    StderrPrompts prompts;
    auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
    if (!db->Open(":memory:")) return 1;
    CIxoBDataManager data(std::move(db));
    CIxoPerson person;
    person.FirstName = "Eva";
    person.LastName = "Lund";
    person.Sex = "F";
    person.DateOfBirth = DateTime::EncodeDate(1980, 6, 15);
    const CIxoWHO test = RecordedWhoTest(person);
    const std::string pdf = PdfPath();

    // One of each first, so neither figure pays for loading fonts and plugins;
    // the first window's report is what the floor draws.
    report::Report report;
    WindowSeconds(test, data, pdf, 1, &report);
    FloorSeconds(report, pdf, 1);
    const double floor = FloorSeconds(report, pdf, runs);
    bench::ResetPeakRss();
    const WindowTimes measured = WindowSeconds(test, data, pdf, runs);
    const double peakRss = bench::StatusMb("VmHWM");
    const auto pdfBytes = std::filesystem::file_size(pdf);
    std::filesystem::remove(pdf);

    std::printf(
        "WHO analysis window of a 13-min test opened and made into a %zu-page PDF (%.0f kB), offscreen, "
        "median of %d\n",
        report.Pages().size(), static_cast<double>(pdfBytes) / 1024, runs);
    bench::PrintHeader();
    bench::Print("analysis window to its PDF", measured.whole * 1e3, floor * 1e3, "ms");
    bench::PrintValue("  of it: the window to its first paint", measured.firstPaint * 1e3, "ms");
    bench::PrintValue("  of it: the report, charts drawn into it", measured.report * 1e3, "ms");
    bench::PrintValue("  of it: the report written as PDF", measured.pdf * 1e3, "ms");
    bench::PrintValue("  peak RSS", peakRss, "MB");
    return 0;
}
