#pragma once
// The program's report preview: shows one page at a time at 100 %, pages back
// and forth, prints on the current printer and writes PDF files.
#include <QDialog>
#include <QSize>

#include "base/Report.h"

class QLabel;
class QScrollArea;
class QToolButton;
class ReportPageView;

// How the owner wants its preview shown.
struct ReportPreviewSettings {
    QSize size{900, 700};
    Qt::WindowStates state = Qt::WindowNoState;
    bool modal = true;
};

// Shows `report` (copied) under `owner`; a modal preview returns when it is
// closed, any other is freed when the user closes it.
void ShowReportPreview(QWidget* owner, const report::Report& report, const ReportPreviewSettings& settings);

class TReportPreviewForm : public QDialog {
    Q_OBJECT
public:
    TReportPreviewForm(QWidget* owner, report::Report report);

    const report::Report& ShownReport() const { return report_; }
    // One-based; 0 for a report without pages.
    int CurrentPage() const { return currentPage_; }
    QString PageLabelText() const;

    void PreviousButtonClick();
    void NextButtonClick();
    // Prints every page on the current printer, without asking.
    void PrintButtonClick();
    // Asks for a file name and writes every page into it as PDF.
    void PrintPDFButtonClick();

    QWidget* HeaderPanel() const { return header_; }
    QScrollArea* PreviewScrollBox() const { return scroll_; }

private:
    void ShowPage(int page);
    void TranslateForm();

    report::Report report_;
    int currentPage_ = 0;
    QWidget* header_;
    QToolButton* printButton_;
    QToolButton* pdfButton_;
    QToolButton* previousButton_;
    QLabel* pageLabel_;
    QToolButton* nextButton_;
    QLabel* noPrinterLabel_;
    QScrollArea* scroll_;
    ReportPageView* view_;
};
