/*
 * Keeps two values for the whole process, the installed printer source and the chosen printer's
 * name, and answers through Qt while no source is installed. Both are function-local statics, so
 * they are ready at first use from any other file.
 */
#include "base/ui/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace {

Printers*& Installed() {
    static Printers* printers = nullptr;
    return printers;
}

std::string& Current() {
    static std::string name;
    return name;
}

}  // namespace

Printers& Printers::Instance() {
    static QtPrinters qtPrinters;
    return Installed() ? *Installed() : qtPrinters;
}

void Printers::Install(Printers* printers) { Installed() = printers; }

std::vector<std::string> QtPrinters::Names() const {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    return names;
}

std::string QtPrinters::DefaultName() const { return QPrinterInfo::defaultPrinterName().toStdString(); }

std::unique_ptr<QPagedPaintDevice> QtPrinters::Open(const std::string& name) {
    const QPrinterInfo info = name.empty() ? QPrinterInfo::defaultPrinter()
                                           : QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Puts the painter's origin at the paper's corner instead of the printable area's, so margins
    // are left to the drawing code.
    printer->setFullPage(true);
    return printer;
}

const std::string& CurrentPrinter() { return Current(); }

void SetCurrentPrinter(const std::string& name) { Current() = name; }

bool CurrentPrinterExists() {
    const Printers& printers = Printers::Instance();
    // An empty choice is resolved to the default's name; if that is empty too, the answer is
    // false. With printers {A, B} and default A, the choice "" gives true and C false.
    const std::string name = CurrentPrinter().empty() ? printers.DefaultName() : CurrentPrinter();
    const std::vector<std::string> names = printers.Names();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}
