#include "exercise/frame/TagCellEditor.h"

#include "exercise/frame/AnalyzeFrame.h"

void TagCellEditor::SetSelectedTagCell(std::string text, int row) {
    text_ = std::move(text);
    row_ = row;
}

void TagCellEditor::ForgetRow() {
    text_.clear();
    row_.reset();
}

void TagCellEditor::PutBack() {
    if (row_) write_(*row_, text_);
}

TagCellEditor::Selection TagCellEditor::Select(int row) {
    PutBack();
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

void TagCellEditor::Release() {
    PutBack();
    ForgetRow();
}

void TagCellEditor::Edit(const std::string& memoText) {
    if (row_) write_(*row_, analyze_frame::TrimAnsiString(memoText));
}
