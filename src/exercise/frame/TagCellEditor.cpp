#include "exercise/frame/TagCellEditor.h"

#include "exercise/frame/AnalyzeFrame.h"

void TagCellEditor::SetSelectedTagCell(std::string text, int row) {
    text_ = std::move(text);
    row_ = row;
}

TagCellEditor::Selection TagCellEditor::Select(int row) {
    write_(row_, text_);
    Selection selection;
    const std::string cell = read_(row);
    // A cell holding only a line break was left by an emptied memo.
    if (!cell.empty() && cell != "\r\n") {
        selection.memo = cell;
        selection.removeEnabled = true;
    }
    SetSelectedTagCell(cell, row);
    return selection;
}

void TagCellEditor::Edit(const std::string& memoText) {
    write_(row_, analyze_frame::TrimAnsiString(memoText));
}
