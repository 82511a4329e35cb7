#pragma once
// What a user does in an analysis window, for the analysis windows' tests.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

#include "exercise/frame/ui/BaseAnalyzeForm.h"

namespace analysis_window {

// Sets the tag up-down to `second`, types the memo text and saves.
inline void SaveTag(TBaseAnalyzeForm& window, int second, const QString& text) {
    window.TagUpDown->setValue(second);
    window.TagInfoMemo->setPlainText(text);
    window.SaveBitBtn->click();
}

}  // namespace analysis_window
