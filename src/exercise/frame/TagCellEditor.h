#pragma once
// The provisional tag editor of the analysis windows: typing writes into the
// tag cell of the selected sample at once, but moving to another sample first
// puts back the text that cell had when it was selected or last saved, so an
// edit that was not saved is undone. At a tag without a sample the editor
// holds no row: typing there writes no cell.
#include <functional>
#include <optional>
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
    // Holds no row from now on, putting nothing back (after filling).
    void ForgetRow();
    // The row typing writes into; none while the editor holds no row.
    std::optional<int> SelectedRow() const { return row_; }
    const std::string& SelectedText() const { return text_; }

    // Undoes the unsaved edit of the previous row and selects `row`.
    Selection Select(int row);
    // Undoes the unsaved edit of the previous row and holds none.
    void Release();
    // The memo's whole text as the user typed it: the selected cell takes it
    // trimmed (the window then offers Save); without a row nothing is written.
    void Edit(const std::string& memoText);

private:
    void PutBack();

    CellReader read_;
    CellWriter write_;
    std::string text_;
    std::optional<int> row_ = 0;
};
