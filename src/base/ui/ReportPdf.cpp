/*
 * Makes the PDF in a byte array and passes the bytes to WriteWholeFile only after RenderReport has
 * succeeded.
 */
#include "base/ui/ReportPdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <cstring>

#include "base/WholeFile.h"
#include "base/ui/ReportRenderer.h"
#include "base/ui/UiServices.h"

bool WriteReportPdf(const report::Report& report, const std::string& file, std::string& why) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    bool rendered = false;
    {
        // The writer lives in its own block so that it is destroyed before the buffer is closed
        // and its bytes are read.
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(report.Name()));
        writer.setCreator(UiServices::kApplicationTitle);
        rendered = RenderReport(report, writer);
    }
    buffer.close();
    if (!rendered) {
        why = buffer.errorString().toStdString();
        return false;
    }
    if (const int error = WriteWholeFile(file, pdf.toStdString()); error != 0) {
        why = std::strerror(error);
        return false;
    }
    return true;
}
