#pragma once
// The printers of the system, and the one all printing of this run uses.
// The program uses the Qt implementation; tests install a fake that "prints"
// into PDF files, since build machines have no printers.
#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;

class Printers {
public:
    virtual ~Printers() = default;

    // Printer names in the system's order.
    virtual std::vector<std::string> Names() const = 0;
    // "" when the system has no default printer.
    virtual std::string DefaultName() const = 0;
    // A device that prints on `name` ("" for the default) once painting ends;
    // null when there is no such printer.
    virtual std::unique_ptr<QPagedPaintDevice> Open(const std::string& name) = 0;

    // The installed instance, else the Qt implementation.
    static Printers& Instance();
    // Installs `printers` (not owned; nullptr restores the Qt implementation).
    static void Install(Printers* printers);
};

class QtPrinters : public Printers {
public:
    std::vector<std::string> Names() const override;
    std::string DefaultName() const override;
    std::unique_ptr<QPagedPaintDevice> Open(const std::string& name) override;
};

// The printer chosen in the printer settings for the rest of the run ("" for
// the system default); never saved.
const std::string& CurrentPrinter();
void SetCurrentPrinter(const std::string& name);

// Whether the printer Print uses is there: the chosen one, else the system's
// default. Without it a report is only to be had as a PDF file.
bool CurrentPrinterExists();
