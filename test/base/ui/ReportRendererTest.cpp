/*
 * Draws small reports and checks the result as pixels, as the texts drawn, or as pages of a PDF.
 * The placement tests paint A4 at one pixel per millimetre, so a position in the report is also a
 * pixel coordinate. The tests of long texts use report_text_fit instead: they compare the strings
 * that were drawn, then search the picture for ink cut at a box's edge.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "base/Report.h"
#include "base/ui/ReportRenderer.h"
#include "support/TempDir.h"
#include "support/ui/PdfPages.h"
#include "support/ui/ReportTextFit.h"

namespace {

// One pixel per millimetre on A4.
QImage RenderFirstPage(const report::Report& report) {
    QImage image(210, 297, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before unpainted spots can be
    // compared with white.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderReportPage(report, report.Pages().front(), painter, QRectF(0, 0, 210, 297));
    // Ends the painting before the image is handed back, since a painter should not be active on
    // an image that leaves the function.
    painter.end();
    return image;
}

// The limit leaves out the faint pixels of smoothed edges, while a full red, with a grey value of
// 87, still counts.
bool IsInk(QRgb pixel) { return qGray(pixel) < 160; }

// One character but three bytes in UTF-8. The tests cut it off by size(), which counts bytes.
const std::string kEllipsis = "\u2026";

bool EndsWithEllipsis(const std::string& text) {
    // The length is compared first because the sizes are unsigned: for a shorter text the
    // subtraction would wrap to a huge position.
    return text.size() >= kEllipsis.size() && text.compare(text.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0;
}

// `text` without its spaces and line breaks, as lines of a wrapped text join up.
std::string WithoutBlanks(const std::string& text) {
    // Goes through QString so that whole characters are tested for being blank, not the single
    // bytes of UTF-8.
    QString joined = QString::fromStdString(text);
    joined.removeIf([](QChar c) { return c.isSpace(); });
    return joined.toStdString();
}

TEST(ReportRenderer, PlacesAFilledRectangleOnItsMillimetres) {
    report::Report report;
    report.AddPage().AddRect({20, 30, 40, 10}, true, 0xFF0000);
    const QImage image = RenderFirstPage(report);

    // The box covers 20 to 60 mm across and 30 to 40 mm down. The samples lie about a pixel inside
    // or outside its edges, so rounding on the edge itself cannot decide the test.
    EXPECT_EQ(image.pixel(21, 31), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(59, 39), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(19, 31), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(61, 35), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(40, 41), qRgb(255, 255, 255));
}

TEST(ReportRenderer, KeepsTextInkInsideItsBox) {
    report::Report report;
    report.AddPage().AddText({50, 100, 80, 12}, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 24, true);
    const QImage image = RenderFirstPage(report);

    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!IsInk(image.pixel(x, y))) continue;
            (x >= 50 && x < 130 && y >= 100 && y < 112 ? inside : outside)++;
        }
    // Without this, a text that was not drawn at all would pass the check for ink outside the box.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// The boxes are 18 mm wide, too narrow for the text, or 60 mm wide, with room to spare, each once
// plain and once shrinking. The drawn texts are expected in the order in which they were added, so
// the index tells which box is meant.
TEST(ReportRenderer, ATextThatShrinksToFitShowsWholeWhereAPlainOneEndsWithAnEllipsis) {
    for (const report::Align align : {report::Align::Left, report::Align::Center, report::Align::Right}) {
        report::Report report;
        report::Page& page = report.AddPage();
        page.AddText({20, 40, 18, 5}, "Test number", 9, true, align);
        page.AddText({20, 60, 18, 5}, "Test number", 9, true, align).shrinkToFit = true;
        page.AddText({20, 80, 60, 5}, "Test number", 9, true, align).shrinkToFit = true;
        page.AddText({20, 100, 60, 5}, "Test number", 9, true, align);
        const auto texts = page.ItemsOf<report::TextItem>();
        const std::vector<std::string> drawn = report_text_fit::DrawnTexts(report, page);
        ASSERT_EQ(drawn.size(), 4u);
        EXPECT_TRUE(EndsWithEllipsis(drawn[0])) << drawn[0];
        EXPECT_EQ(drawn[1], "Test number");
        EXPECT_EQ(drawn[2], "Test number");
        EXPECT_EQ(drawn[3], "Test number");
        QImage image = report_text_fit::RenderPage(report, page);
        EXPECT_TRUE(report_text_fit::CutTexts(image, texts).empty());
        // A text with room keeps its size: its ink is as tall as the plain one's.
        const auto inkRows = [&](int top) {
            // Counts the pixel rows with any ink in the 5 mm below `top`, leaving a row at its
            // first dark pixel. The boxes start 20 mm apart, so no other text falls into the band.
            int rows = 0;
            for (int y = top * report_text_fit::kPixelsPerMm; y < (top + 5) * report_text_fit::kPixelsPerMm;
                 ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 200) {
                        ++rows;
                        break;
                    }
            return rows;
        };
        EXPECT_EQ(inkRows(80), inkRows(100));
        // The shrunk text must be lower than the plain one, which shows that it fitted by getting
        // smaller and not by being squeezed in width alone.
        EXPECT_LT(inkRows(60), inkRows(100));
        // The check sees ink on both edges of a box, as a text cut there leaves it.
        QPainter(&image).fillRect(QRect(19 * report_text_fit::kPixelsPerMm, 41 * report_text_fit::kPixelsPerMm,
                                        20 * report_text_fit::kPixelsPerMm, report_text_fit::kPixelsPerMm),
                                  Qt::black);
        // The bar runs from 19 to 39 mm, across the first box's edges at 20 and 38 mm. Just that
        // text is handed in, so one result is expected. This proves that the empty results
        // elsewhere come from a check that can fail.
        EXPECT_EQ(report_text_fit::CutTexts(image, {texts[0]}).size(), 1u);
    }
}

// Names of 44 and 147 characters, as a person's name may be.
const std::string kName44 = "Maria-Theresia Konstantinopoulou-Brandenburg";
const std::string kName147 =
    "Maximiliana Wilhelmina Theodor Konstantinopoulou-Brandenburg von und zu Hohenzollern-Sigmaringen "
    "und Oberammergau-Garmisch-Partenkirchen der Zweite";

TEST(ReportRenderer, ALineTooLongForItsBoxEndsWithAnEllipsisWhereItIsCut) {
    // size() counts bytes, which equals the characters here because both names are plain ASCII.
    ASSERT_EQ(kName44.size(), 44u);
    ASSERT_EQ(kName147.size(), 147u);
    for (const report::Align align : {report::Align::Left, report::Align::Center, report::Align::Right})
        for (const std::string& name : {kName44, kName147, std::string("Eva Lund")}) {
            SCOPED_TRACE(name + " aligned " + std::to_string(static_cast<int>(align)));
            report::Report report;
            report::Page& page = report.AddPage();
            page.AddText({20, 40, 60, 5}, name, 9, false, align);
            const std::vector<std::string> drawn = report_text_fit::DrawnTexts(report, page);
            ASSERT_EQ(drawn.size(), 1u);
            if (name == "Eva Lund") {
                EXPECT_EQ(drawn[0], name) << "a text with room is drawn whole";
                continue;
            }
            ASSERT_TRUE(EndsWithEllipsis(drawn[0])) << drawn[0];
            // Takes off the three bytes of the ellipsis, leaving the part of the name that was
            // kept.
            const std::string kept = drawn[0].substr(0, drawn[0].size() - kEllipsis.size());
            EXPECT_GT(kept.size(), 10u) << "as much as fits is kept";
            // What was kept must be the name's beginning, so leaving out its start or middle would
            // fail for right and centred text too.
            EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << drawn[0];
            const QImage image = report_text_fit::RenderPage(report, page);
            EXPECT_TRUE(report_text_fit::CutTexts(image, page.ItemsOf<report::TextItem>()).empty());
        }
}

TEST(ReportRenderer, AWrappedNoteShowsTheLinesThatFitAndEndsTheLastWithAnEllipsis) {
    // The sentence has 65 characters with its last blank, so the loop stops after 14 of them, at
    // 910.
    std::string longNote;
    while (longNote.size() < 900) longNote += "The test was stopped early because the heart rate rose too fast. ";
    // Has no blank to break at, so it can be wrapped only inside the word.
    const std::string longWord(200, 'W');
    struct Case {
        std::string note;
        double heightMm;
        bool elided;
    };
    // 10 mm hold two lines of 9 point text, 60 mm more than these notes need.
    for (const Case& c : {Case{longNote, 10, true}, Case{kName147, 10, true}, Case{"Felt well.\nNo complaints.", 10, false},
                          Case{kName147, 60, false}, Case{longWord, 60, false}}) {
        SCOPED_TRACE(c.note.substr(0, 30) + " in " + std::to_string(c.heightMm) + " mm");
        report::Report report;
        report::Page& page = report.AddPage();
        page.AddText({20, 40, 60, c.heightMm}, c.note, 9).wrap = true;
        const std::vector<std::string> drawn = report_text_fit::DrawnTexts(report, page);
        ASSERT_FALSE(drawn.empty());
        // An exact comparison of doubles works here because the height is the literal 10 from the
        // table, not a computed value.
        if (c.heightMm == 10) {
            EXPECT_EQ(drawn.size(), 2u);
        }
        EXPECT_EQ(EndsWithEllipsis(drawn.back()), c.elided) << drawn.back();
        std::string shown;
        for (const std::string& line : drawn) shown += line;
        // The ellipsis is not part of the note, so it goes before the texts are compared.
        if (c.elided) shown.resize(shown.size() - kEllipsis.size());
        // Wrapping drops the blanks and line breaks where it splits, so they are removed on both
        // sides: "Felt well.\nNo complaints." is compared as "Feltwell.Nocomplaints."
        const std::string note = WithoutBlanks(c.note);
        shown = WithoutBlanks(shown);
        if (c.elided) {
            // A shortened note must match from its first character on, while one with room must be
            // there in full.
            EXPECT_EQ(note.compare(0, shown.size(), shown), 0) << shown;
        } else {
            EXPECT_EQ(shown, note);
        }
        // A word longer than the box goes on in the next line rather than over the edge.
        const QImage image = report_text_fit::RenderPage(report, page);
        EXPECT_TRUE(report_text_fit::CutTexts(image, page.ItemsOf<report::TextItem>()).empty());
    }
}

TEST(ReportRenderer, AFamilyThatIsNotInstalledStillWritesTheText) {
    // The second name is made up, so some other font has to step in. The test asks for ink in the
    // box, not for a certain shape of letters.
    for (const char* family : {"Arial", "No Such Family 7Q"}) {
        report::Report report;
        report.SetFontFamily(family);
        report.AddPage().AddText({50, 100, 80, 12}, "MMMMMMMM", 24, true);
        const QImage image = RenderFirstPage(report);
        int ink = 0;
        for (int y = 100; y < 112; ++y)
            for (int x = 50; x < 130; ++x) ink += IsInk(image.pixel(x, y)) ? 1 : 0;
        EXPECT_GT(ink, 50) << family;
    }
}

TEST(ReportRenderer, ScalesWithTheTargetSoEveryDeviceShowsTheSamePage) {
    report::Report report;
    // The box reaches from the page's centre to its lower right corner. At two pixels per
    // millimetre it starts at pixel (210, 297), so (209, 296) is still white, (211, 298) is blue,
    // and so is the last pixel (419, 593).
    report.AddPage().AddRect({105, 148.5, 105, 148.5}, true, 0x0000FF);
    QImage large(420, 594, QImage::Format_RGB32);
    large.fill(Qt::white);
    QPainter painter(&large);
    RenderReportPage(report, report.Pages().front(), painter, QRectF(0, 0, 420, 594));
    painter.end();
    EXPECT_EQ(large.pixel(209, 296), qRgb(255, 255, 255));
    EXPECT_EQ(large.pixel(211, 298), qRgb(0, 0, 255));
    EXPECT_EQ(large.pixel(419, 593), qRgb(0, 0, 255));
}

TEST(ReportRenderer, DrawsAnEncodedPictureStretchedToItsBox) {
    QImage picture(4, 4, QImage::Format_RGB32);
    // A single colour stays the same however the 4 by 4 picture is stretched, so the middle of the
    // box can be compared exactly.
    picture.fill(qRgb(0, 200, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    report::Report report;
    report.AddPage().AddImage({100, 200, 50, 20}, std::vector<std::uint8_t>(png.begin(), png.end()));
    // Bytes that cannot be decoded must neither stop the page nor leave a mark: the picture beside
    // them is still drawn and their own box stays white.
    report.Pages()[0].AddImage({0, 0, 10, 10}, {1, 2, 3});  // not a picture: left out
    const QImage image = RenderFirstPage(report);
    EXPECT_EQ(image.pixel(125, 210), qRgb(0, 200, 0));
    EXPECT_EQ(image.pixel(99, 210), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(ReportRenderer, WritesOnePdfPageObjectPerReportPage) {
    TempDir dir;
    report::Report report("Two pages");
    report.Parameters()["Person"] = "Doe";
    report.AddPage().AddText({20, 20, 100, 10}, "one");
    report.AddPage().AddText({20, 20, 100, 10}, "two");

    QPdfWriter writer(QString::fromStdString(dir.File("two.pdf")));
    ASSERT_TRUE(RenderReport(report, writer));
    // The file is read while the writer still exists, so RenderReport must have finished its
    // painting by the time it returns.
    EXPECT_EQ(pdf_pages::Count(dir.File("two.pdf")), 2);

    // The folder does not exist, so the file cannot be opened, and the failure is reported by the
    // return value.
    QPdfWriter unwritable(QString::fromStdString(dir.File("missing/folder/x.pdf")));
    EXPECT_FALSE(RenderReport(report, unwritable));
}

}  // namespace
