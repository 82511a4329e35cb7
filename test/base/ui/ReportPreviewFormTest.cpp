/*
 * Drives the report preview through its buttons and checks the page label, the print jobs, the PDF
 * files and the prompts. Printers, file dialogs and prompts are replaced by fakes that record what
 * they are asked and give scripted answers. The current printer outlives a single form, so it is
 * reset before and after each test. The English texts are loaded first because captions and
 * messages are compared with them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <cerrno>
#include <cstring>

#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "base/ui/Printers.h"
#include "base/ui/ReportPreviewForm.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/PdfPages.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/WidgetShots.h"

namespace {

// Pages are numbered from 1 in their headings. Each carries a heading, a filled band and a table,
// which gives the screenshot test dark pixels to find.
report::Report PagesReport(int pages) {
    report::Report report("Preview");
    for (int i = 1; i <= pages; ++i) {
        report::Page& page = report.AddPage();
        page.AddText({20, 20, 170, 12}, "Page " + std::to_string(i), 20, true);
        page.AddRect({20, 40, 170, 2}, true, 0x204080);
        report::AddTable(page, {.left = 20, .top = 50, .columnWidthsMm = {40, 40, 40}},
                         {{"Time", "Power", "Heart rate"}, {"1:00", "50", "98"}, {"2:00", "75", "112"}});
    }
    return report;
}

class ReportPreviewFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        SetCurrentPrinter("");
    }
    void TearDown() override { SetCurrentPrinter(""); }

    // Gives null for an unknown name, and the tests use the result unchecked, so the name must
    // match the button's object name.
    QToolButton* Button(TReportPreviewForm& form, const char* name) {
        return form.findChild<QToolButton*>(name);
    }

    // Has to be declared before printers_, whose initialiser takes this folder's path.
    TempDir dir_;
    RecordingPrompts prompts_;
    ScriptedFileDialogs dialogs_;
    FakePrinters printers_{{"Office", "Lab", "Reception"}, dir_.path()};
};

TEST_F(ReportPreviewFormTest, OnePageReportShowsOneOfOneAndTheButtonsDoNothing) {
    TReportPreviewForm form(nullptr, PagesReport(1));
    EXPECT_EQ(form.findChild<QLabel*>("PageLabel")->text(), "1 / 1");
    // With a single page both buttons are already at their limit, so neither click may move the
    // page.
    Button(form, "NextButton")->click();
    Button(form, "PreviousButton")->click();
    EXPECT_EQ(form.CurrentPage(), 1);
    EXPECT_EQ(form.findChild<QLabel*>("PageLabel")->text(), "1 / 1");
    EXPECT_EQ(form.windowTitle(), "Tesval Test Software");
    EXPECT_EQ(Button(form, "PrintPDFButton")->text(), "Make PDF");
}

TEST_F(ReportPreviewFormTest, PagesForwardToTheLastPageAndBackToTheFirst) {
    TReportPreviewForm form(nullptr, PagesReport(3));
    Button(form, "NextButton")->click();
    Button(form, "NextButton")->click();
    EXPECT_EQ(form.PageLabelText(), "3 / 3");
    Button(form, "NextButton")->click();
    EXPECT_EQ(form.findChild<QLabel*>("PageLabel")->text(), "3 / 3");
    // Two clicks lead from page 3 to page 1, and the third checks that paging stops there.
    for (int i = 0; i < 3; ++i) Button(form, "PreviousButton")->click();
    EXPECT_EQ(form.findChild<QLabel*>("PageLabel")->text(), "1 / 3");
}

TEST_F(ReportPreviewFormTest, PrintSendsEveryPageToTheCurrentPrinterWithoutADialog) {
    SetCurrentPrinter("Lab");
    TReportPreviewForm form(nullptr, PagesReport(3));
    // Page 2 is shown while printing, so a job of three pages proves that printing starts neither
    // at the shown page nor ends with it. The preview must stay on page 2 afterwards.
    Button(form, "NextButton")->click();
    Button(form, "PrintButton")->click();

    ASSERT_EQ(printers_.jobs.size(), 1u);
    EXPECT_EQ(printers_.jobs[0].printer, "Lab");
    EXPECT_EQ(pdf_pages::Count(printers_.jobs[0].file), 3);
    EXPECT_TRUE(dialogs_.calls.empty());
    EXPECT_EQ(prompts_.Count(), 0u);
    EXPECT_EQ(form.CurrentPage(), 2);

    // The printer changes after the form was built, so the button is still on and the click gets
    // as far as failing. One prompt in all also shows that the first job raised none.
    SetCurrentPrinter("Gone");
    Button(form, "PrintButton")->click();
    EXPECT_EQ(prompts_.Texts(),
              std::vector<std::string>{TextCtrl::Instance().GetText("ReportPreviewForm", "_PrintFailed")});
}

TEST_F(ReportPreviewFormTest, WithoutThePrinterPrintWouldUsePrintIsOffAndTheHeaderSaysWhy) {
    struct Case {
        std::vector<std::string> printers;
        std::string current;
        bool printable;
    };
    // An empty name is enough as long as some printer exists. A name that is not in the list turns
    // printing off even with "Office" installed, so there is no silent move to another printer.
    for (const Case& c : {Case{{"Office"}, "", true}, Case{{"Office", "Lab"}, "Lab", true},
                          Case{{}, "", false}, Case{{"Office"}, "Gone", false}}) {
        // Takes over from the fixture's printers for this case, and has to be in place before the
        // form is built.
        FakePrinters printers(c.printers, dir_.path());
        SetCurrentPrinter(c.current);
        TReportPreviewForm form(nullptr, PagesReport(1));
        // A child of a window that is not shown counts as invisible, so without this the label's
        // visibility would tell nothing.
        form.show();
        const std::string what = c.current + " of " + std::to_string(c.printers.size());
        EXPECT_EQ(Button(form, "PrintButton")->isEnabled(), c.printable) << what;
        EXPECT_TRUE(Button(form, "PrintPDFButton")->isEnabled()) << what;
        const auto* why = form.findChild<QLabel*>("NoPrinterLabel");
        ASSERT_NE(why, nullptr);
        EXPECT_EQ(why->isVisible(), !c.printable) << what;
        EXPECT_EQ(Button(form, "PrintButton")->toolTip().isEmpty(), c.printable) << what;
        if (!c.printable) {
            EXPECT_EQ(why->text().toStdString(),
                      TextCtrl::Instance().GetText("ReportPreviewForm", "_NoPrinter"));
            EXPECT_TRUE(widget_shots::ClippedCaptions(form).empty());
        }
    }
}

TEST_F(ReportPreviewFormTest, MakePdfWritesEveryPageToTheChosenFileAndCancelWritesNothing) {
    TReportPreviewForm form(nullptr, PagesReport(3));
    // One answer serves the first click. The second finds none left, which the scripted dialog
    // treats as a cancel.
    dialogs_.answers = {dir_.File("report.pdf")};
    Button(form, "PrintPDFButton")->click();
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].filter, "PDF (*.pdf)");
    EXPECT_EQ(dialogs_.calls[0].defaultSuffix, "pdf");
    EXPECT_EQ(pdf_pages::Count(dir_.File("report.pdf")), 3);

    Button(form, "PrintPDFButton")->click();  // cancelled
    EXPECT_EQ(dialogs_.calls.size(), 2u);
    EXPECT_FALSE(Paths::FileExists(dir_.File("1.pdf")));
    EXPECT_TRUE(printers_.jobs.empty());
    EXPECT_EQ(prompts_.Count(), 0u);
}

TEST_F(ReportPreviewFormTest, APdfThatCannotBeWrittenIsNamedWithTheReason) {
    // The failures come at different stages: the folder is missing, the path is itself a folder,
    // or the file opens and the writing fails. Each has its own system error, which must survive
    // until the message is put together.
    const struct {
        std::string file;
        int reason;
    } cases[] = {
        {dir_.File("no/such/folder/report.pdf"), ENOENT},
        {dir_.path(), EISDIR},
        {"/dev/full", ENOSPC},  // opens, but no page can be written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The recorder belongs to the fixture and lives through all cases, so earlier messages are
        // dropped before exactly one is expected.
        prompts_.Clear();
        TReportPreviewForm form(nullptr, PagesReport(2));
        dialogs_.answers = {c.file};
        Button(form, "PrintPDFButton")->click();
        // The message is the translated text, a blank, the file, a colon and the system's wording
        // for the error. That wording is fetched here in the same way, so the test does not depend
        // on its language.
        const std::string told = TextCtrl::Instance().GetText("ReportPreviewForm", "_FileWriteFailed") + " " +
                                 c.file + ": " + std::strerror(c.reason);
        EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{told});
        EXPECT_EQ(form.CurrentPage(), 1);
    }
}

TEST_F(ReportPreviewFormTest, ShowsModelessWhenTheOwnerAsksAndFreesItselfOnClose) {
    QWidget owner;
    // Being modeless, the call returns with the window still open, and the test finds it as a
    // child of its owner.
    ShowReportPreview(&owner, PagesReport(2), {.size = {640, 480}, .state = Qt::WindowNoState, .modal = false});
    auto* form = owner.findChild<TReportPreviewForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->size(), QSize(640, 480));
    EXPECT_EQ(form->PageLabelText(), "1 / 2");
    QPointer<TReportPreviewForm> watch(form);
    form->close();
    // Closing merely posts the deletion. No event loop runs here to carry it out, so it is
    // delivered by hand, or the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ReportPreviewFormTest, ScreenshotOfPageTwoOfThreeShowsThePage) {
    TReportPreviewForm form(nullptr, PagesReport(3));
    form.NextButtonClick();
    const auto shots = widget_shots::ShootAtFontSizes(form, "report-preview", {900, 700});
    for (const auto& shot : shots) {
        // The streamed part is evaluated when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
        // The page's heading band lies on the white paper inside the scroll area.
        const QWidget* view = form.findChild<QWidget*>("ReportPageView");
        // The point is half across and a tenth down the page view, turned into the form's
        // coordinates. The image counts device pixels, so at a ratio of 2 the point (100, 50) is
        // read at pixel (200, 100).
        const QPoint paper = view->mapTo(&form, QPoint(view->width() / 2, view->height() / 10));
        const QRgb pixel = shot.image.pixel(paper * shot.image.devicePixelRatio());
        EXPECT_NE(qGray(pixel), 128) << shot.pointSize << " pt: the page is not drawn";
        // Counts dark pixels between an eighth and a third of the height, which for an image 700
        // pixels high means rows 87 to 232.
        int dark = 0;
        for (int x = 0; x < shot.image.width(); ++x)
            for (int y = shot.image.height() / 8; y < shot.image.height() / 3; ++y)
                if (qGray(shot.image.pixel(x, y)) < 100) ++dark;
        EXPECT_GT(dark, 100) << shot.pointSize << " pt: no ink on the page";
    }
}

}  // namespace
