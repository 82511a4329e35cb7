#pragma once
// The program's export destination: the destination dialog, run modally, and
// the system clipboard.
#include "anaerobic/export/ExportDestination.h"

class QWidget;

class QtExportDestination : public ExportDestination {
public:
    explicit QtExportDestination(QWidget* owner) : owner_(owner) {}
    std::optional<Choice> Choose(const std::string& defaultName, bool extendedAllowed,
                                 bool rawAllowed) override;
    void PutOnClipboard(const std::string& utf8Text) override;

private:
    QWidget* owner_;
};
