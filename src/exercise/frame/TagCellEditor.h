#pragma once
// The provisional tag editor of the analysis windows: typing writes into the
// tag cell of the selected sample at once, but moving to another sample first
// puts back the text that cell had when it was selected or last saved, so an
// edit that was not saved is undone.
#include <functional>
#include <string>

class TagCellEditor {
public:
    // Cell access by data row (sample index).
    using CellReader = std::function<std::string(int row)>;
    using CellWriter = std::function<void(int row, const std::string& text)>;

    TagCellEditor(CellReader read, CellWriter write) : read_(std::move(read)), write_(std::move(write)) {}

    struct Selection {
        std::string memo;  // empty for a row without a tag
        bool saveEnabled = false;
        bool removeEnabled = false;
    };

    // The text a row holds now is what a later move puts back (after filling,
    // saving or removing).
    void SetSelectedTagCell(std::string text, int row);
    int SelectedRow() const { return row_; }
    const std::string& SelectedText() const { return text_; }

    // Undoes the unsaved edit of the previous row and selects `row`.
    Selection Select(int row);
    // The memo's whole text as the user typed it: the selected cell takes it
    // trimmed (the window then offers Save).
    void Edit(const std::string& memoText);

private:
    CellReader read_;
    CellWriter write_;
    std::string text_;
    int row_ = 0;
};
