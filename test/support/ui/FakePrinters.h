#pragma once
// Printers for tests: the given names, and every print job written as a PDF
// file "<n>.pdf" into a folder; installs itself for its lifetime.
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ui/Printers.h"

class FakePrinters : public Printers {
public:
    struct Job {
        std::string printer;
        std::string file;
    };

    FakePrinters(std::vector<std::string> names, std::string folder)
        : names_(std::move(names)), folder_(std::move(folder)) {
        Printers::Install(this);
    }
    ~FakePrinters() override { Printers::Install(nullptr); }

    std::vector<std::string> Names() const override { return names_; }
    std::string DefaultName() const override { return names_.empty() ? std::string() : names_.front(); }
    std::unique_ptr<QPagedPaintDevice> Open(const std::string& name) override {
        const std::string printer = name.empty() ? DefaultName() : name;
        if (printer.empty() || std::find(names_.begin(), names_.end(), printer) == names_.end()) return nullptr;
        const std::string file = folder_ + "/" + std::to_string(jobs.size() + 1) + ".pdf";
        jobs.push_back({printer, file});
        return std::make_unique<QPdfWriter>(QString::fromStdString(file));
    }

    std::vector<Job> jobs;

private:
    std::vector<std::string> names_;
    std::string folder_;
};

// A printer whose opening fails hard, as a broken spooler does.
class ThrowingPrinters : public Printers {
public:
    ThrowingPrinters() { Printers::Install(this); }
    ~ThrowingPrinters() override { Printers::Install(nullptr); }
    std::vector<std::string> Names() const override { return {"Jammed"}; }
    std::string DefaultName() const override { return "Jammed"; }
    std::unique_ptr<QPagedPaintDevice> Open(const std::string&) override { throw std::runtime_error("jammed"); }
};
