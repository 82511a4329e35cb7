/*
 * Builds the preview window and turns its buttons into page changes, print jobs and PDF files. The
 * form owns a copy of the report, and the page view, the printer and the PDF writer draw from that
 * one copy. ShowPage is where the current page changes, so view, label and currentPage_ stay in
 * step. Page numbers are one-based here and zero-based in the view.
 */
#include "base/ui/ReportPreviewForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/UserPrompts.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Printers.h"
#include "base/ui/ReportPageView.h"
#include "base/ui/ReportPdf.h"
#include "base/ui/ReportRenderer.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"

namespace {

QToolButton* HeaderButton(const char* name, const QString& text, QWidget* parent, bool flat = false) {
    auto* button = new QToolButton(parent);
    // TranslateForm finds the text of the print and PDF buttons by this name, so a changed name
    // also needs a changed language key.
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(flat);
    // A tool button with an icon shows only the icon by default; this keeps the text next to it.
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

}  // namespace

void ShowReportPreview(QWidget* owner, const report::Report& report, const ReportPreviewSettings& settings) {
    // The pointer owns the form while it is set up and through a modal run, so the form is freed
    // when exec() returns or something throws.
    auto form = std::make_unique<TReportPreviewForm>(owner, report);
    form->resize(settings.size);
    form->setWindowState(settings.state);
    if (settings.modal) {
        form->exec();
        return;
    }
    // From here closing the window deletes the form, so the pointer must give it up; otherwise the
    // form would be destroyed as this function returns.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form.release()->show();
}

TReportPreviewForm::TReportPreviewForm(QWidget* owner, report::Report report)
    : QDialog(owner), report_(std::move(report)) {
    setObjectName("ReportPreviewForm");
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    header_ = new QWidget(this);
    header_->setObjectName("HeaderPanel");
    printButton_ = HeaderButton("PrintButton", "Print", header_);
    printButton_->setIcon(QIcon::fromTheme("document-print"));
    pdfButton_ = HeaderButton("PrintPDFButton", "Make PDF", header_);
    previousButton_ = HeaderButton("PreviousButton", "<", header_, true);
    pageLabel_ = new QLabel("...", header_);
    pageLabel_->setObjectName("PageLabel");
    pageLabel_->setAlignment(Qt::AlignCenter);
    // Room for four digits on both sides keeps the next button from moving when, say, "9 / 12"
    // becomes "10 / 12".
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance("0000 / 0000"));
    nextButton_ = HeaderButton("NextButton", ">", header_, true);
    noPrinterLabel_ = new QLabel(header_);
    noPrinterLabel_->setObjectName("NoPrinterLabel");

    auto* headerLayout = new QHBoxLayout(header_);
    headerLayout->addWidget(printButton_);
    headerLayout->addWidget(pdfButton_);
    headerLayout->addSpacing(24);
    headerLayout->addWidget(previousButton_);
    headerLayout->addWidget(pageLabel_);
    headerLayout->addWidget(nextButton_);
    headerLayout->addSpacing(24);
    headerLayout->addWidget(noPrinterLabel_);
    headerLayout->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("PreviewScrollBox");
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The view keeps a reference, so it gets the member report_, not the parameter, which has been
    // moved from and ends with the constructor.
    view_ = new ReportPageView(report_, scroll_);
    scroll_->setWidget(view_);
    // The scroll area leaves its widget's size alone by default, so the page keeps this size and
    // scroll bars appear when the window is smaller.
    view_->resize(view_->sizeHint());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(scroll_, 1);

    connect(printButton_, &QToolButton::clicked, this, Guarded(this, &TReportPreviewForm::PrintButtonClick));
    connect(pdfButton_, &QToolButton::clicked, this, Guarded(this, &TReportPreviewForm::PrintPDFButtonClick));
    connect(previousButton_, &QToolButton::clicked, this,
            Guarded(this, &TReportPreviewForm::PreviousButtonClick));
    connect(nextButton_, &QToolButton::clicked, this, Guarded(this, &TReportPreviewForm::NextButtonClick));

    // Must run before the printer check below, which copies the label's translated text into the
    // print button's tooltip.
    TranslateForm();
    setWindowTitle(UiServices::kApplicationTitle);
    // Without a printer the preview is the way to a report: Make PDF stays,
    // and the user sees why Print does not.
    const bool printable = CurrentPrinterExists();
    printButton_->setEnabled(printable);
    noPrinterLabel_->setVisible(!printable);
    if (!printable) printButton_->setToolTip(noPrinterLabel_->text());
    // A report of three pages opens as "1 / 3". Without pages the number is 0, the view gets index
    // -1 and the label reads "0 / 0".
    ShowPage(report_.PageCount() > 0 ? 1 : 0);
}

void TReportPreviewForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(translate::GetText("ReportPreviewForm", "Caption")));
    TranslateControl("ReportPreviewForm", printButton_);
    TranslateControl("ReportPreviewForm", pdfButton_);
    noPrinterLabel_->setText(QString::fromStdString(translate::GetText("ReportPreviewForm", "_NoPrinter")));
}

QString TReportPreviewForm::PageLabelText() const {
    return QString("%1 / %2").arg(currentPage_).arg(report_.PageCount());
}

// Does not check its range: callers pass 1 to PageCount(), or 0 for a report without pages.
void TReportPreviewForm::ShowPage(int page) {
    currentPage_ = page;
    view_->SetPage(page - 1);
    pageLabel_->setText(PageLabelText());
}

void TReportPreviewForm::PreviousButtonClick() {
    if (currentPage_ > 1) ShowPage(currentPage_ - 1);
}

void TReportPreviewForm::NextButtonClick() {
    // On the last page, and in an empty report (0 < 0), the click does nothing.
    if (currentPage_ < report_.PageCount()) ShowPage(currentPage_ + 1);
}

void TReportPreviewForm::PrintButtonClick() {
    // The device lives until the end of this method. A null one is caught before it is
    // dereferenced, and both failures give the same message.
    const std::unique_ptr<QPagedPaintDevice> printer = Printers::Instance().Open(CurrentPrinter());
    if (!printer || !RenderReport(report_, *printer))
        UserPrompts::Instance().ShowMessage(translate::GetText("ReportPreviewForm", "_PrintFailed"));
}

void TReportPreviewForm::PrintPDFButtonClick() {
    const std::string file = FileDialogs::Instance().GetSaveFileName(this, "PDF (*.pdf)", "pdf");
    // Without a file name there is nothing to write, and the click ends without a message.
    if (file.empty()) return;
    std::string why;
    if (!WriteReportPdf(report_, file, why))
        UserPrompts::Instance().ShowMessage(
            translate::GetText("ReportPreviewForm", "_FileWriteFailed") + " " + file + ": " + why);
}
