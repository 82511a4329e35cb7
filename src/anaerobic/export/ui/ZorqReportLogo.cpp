/*
 * Reads the logo image from the program folder and encodes it in memory as PNG bytes.
 */
#include "anaerobic/export/ui/ZorqReportLogo.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include "base/Paths.h"
#include "exercise/manual/ManualRunReport.h"

std::vector<std::uint8_t> ZorqReportLogoPng() {
    const QImage logo(QString::fromStdString(Paths::Join(Paths::ProgramFolder(), kManualReportLogo)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A missing or unreadable file gives a null image, and so no bytes.
    if (logo.isNull() || !logo.save(&buffer, "PNG")) return {};
    return {bytes.begin(), bytes.end()};
}
