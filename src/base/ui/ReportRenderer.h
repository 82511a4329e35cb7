#pragma once
// Draws report pages with QPainter. Millimetres are scaled to the target
// rectangle, fonts included, so a page looks the same on the preview, a
// printer and a PDF file.
#include <QRectF>

#include "base/Report.h"

class QPainter;
class QPagedPaintDevice;

// Draws `page` of `report` into `target` (device units) of the painter's device.
void RenderReportPage(const report::Report& report, const report::Page& page, QPainter& painter, const QRectF& target);

// Sets the device's paper to the report's, without margins, and draws every
// page on its own sheet. False when the device cannot be painted on (a PDF
// file that cannot be written, a printer that refuses the job).
bool RenderReport(const report::Report& report, QPagedPaintDevice& device);
