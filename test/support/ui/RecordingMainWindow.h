#pragma once
// A main window that records what an analysis window asks of its Print and
// Export commands.
#include <utility>

#include "support/ui/RunWindowHarness.h"

class RecordingMainWindow : public FakeMainWindow {
public:
    void EnablePrintExport(bool print, bool exportData) override {
        printEnabled = print;
        exportEnabled = exportData;
    }
    void SetPrintExportHandlers(QWidget* window, PrintHandler print, ExportHandler exportData) override {
        handlersOf = window;
        printHandler = std::move(print);
        exportHandler = std::move(exportData);
    }
    bool printEnabled = false;
    bool exportEnabled = false;
    QWidget* handlersOf = nullptr;
    PrintHandler printHandler;
    ExportHandler exportHandler;
};
