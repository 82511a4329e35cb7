/*
 * Fills a finished report layout with the form's content: header parameters, the test graph, a
 * logo and, where asked for, one more chart. Pages and image items are looked up by name, and a
 * missing one is skipped without an error. Pictures are stored in the image items as PNG bytes.
 */
#include "exercise/frame/ui/BaseAnalyzeForm.h"

#include <QBuffer>
#include <QImage>

#include "base/Paths.h"
#include "base/ui/ChartKit.h"
#include "base/ui/QtText.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"

// ---- report hooks ----

void TBaseAnalyzeForm::SetReportHeaderParams(report::Report& report) {
    analyze_frame::SetReportHeaderParams(report);
}

// The text is stored under the key as it is given; no translation takes place here.
void TBaseAnalyzeForm::SetTranslatedReportParam(report::Report& report, const std::string& key,
                                                std::string text) {
    report.Parameters()[key] = std::move(text);
}

// The result is null if no page is found, so callers test it before use.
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
    // The picture size is worked out from the item's box, so the chart is drawn for the space it
    // will fill.
    image->png =
        chart_kit::ChartPicture(*TestChart, chart_kit::PictureSizeFor(image->box.width, image->box.height));
}

void TBaseAnalyzeForm::PutLogoIntoReport(report::Report& report) {
    if (report.Pages().empty()) return;
    // The logo is looked for on the first page alone.
    report::ImageItem* logo = report.Pages().front().FindImage(analyze_report::kLogoImage);
    if (!logo) return;
    std::string relative = analyze_frame::kReportLogo;
    // Backslashes become slashes, so a\b turns into a/b and the path also works where a backslash
    // is no separator.
    for (char& c : relative)
        if (c == '\\') c = '/';
    const QImage picture(ToQString(Paths::Join(Paths::ProgramFolder(), relative)));
    // An image file that is absent or cannot be decoded gives a null image, and the item keeps
    // what it had.
    if (picture.isNull()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    logo->png.assign(bytes.begin(), bytes.end());
}

// The named chart is optional: if its page or image item is not found, the test graph and the logo
// are still put in.
void TBaseAnalyzeForm::PutChartsIntoReport(report::Report& report, const std::string& pageName,
                                           const std::string& imageName, QChartView& chart) {
    if (report::Page* page = FindReportPage(report, pageName))
        if (report::ImageItem* picture = FindReportImage(*page, imageName))
            picture->png = chart_kit::ChartPicture(
                chart, chart_kit::PictureSizeFor(picture->box.width, picture->box.height));
    PutChartIntoReport(report);
    PutLogoIntoReport(report);
}
