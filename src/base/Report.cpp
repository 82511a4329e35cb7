#include "base/Report.h"

#include <numeric>

namespace report {

TextItem& Page::AddText(MmRect box, std::string text, double pointSize, bool bold, Align align) {
    TextItem item;
    item.box = box;
    item.text = std::move(text);
    item.pointSize = pointSize;
    item.bold = bold;
    item.align = align;
    return std::get<TextItem>(items.emplace_back(std::move(item)));
}

LineItem& Page::AddLine(double x1, double y1, double x2, double y2, double widthMm) {
    return std::get<LineItem>(items.emplace_back(LineItem{x1, y1, x2, y2, widthMm}));
}

RectItem& Page::AddRect(MmRect box, bool filled, Rgb colour) {
    RectItem item;
    item.box = box;
    item.filled = filled;
    item.colour = colour;
    return std::get<RectItem>(items.emplace_back(item));
}

ImageItem& Page::AddImage(MmRect box, std::vector<std::uint8_t> png) {
    return std::get<ImageItem>(items.emplace_back(ImageItem{box, std::move(png), {}}));
}

ImageItem* Page::FindImage(const std::string& name) {
    for (Item& item : items)
        if (auto* image = std::get_if<ImageItem>(&item); image && image->name == name) return image;
    return nullptr;
}

std::string Report::Parameter(const std::string& name) const {
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? std::string() : found->second;
}

void Report::SetPaper(double portraitWidthMm, double portraitHeightMm) {
    paperWidthMm_ = portraitWidthMm;
    paperHeightMm_ = portraitHeightMm;
}

double Report::PageWidthMm() const {
    return orientation_ == Orientation::Portrait ? paperWidthMm_ : paperHeightMm_;
}

double Report::PageHeightMm() const {
    return orientation_ == Orientation::Portrait ? paperHeightMm_ : paperWidthMm_;
}

Page& Report::AddPage() { return pages_.emplace_back(); }

Page* Report::FindPage(const std::string& name) {
    for (Page& page : pages_)
        if (page.name == name) return &page;
    return nullptr;
}

double AddTextRows(Page& page, double left, double top, double width, double rowHeightMm,
                   const std::vector<std::string>& rows, double pointSize) {
    double y = top;
    for (const std::string& row : rows) {
        page.AddText({left, y, width, rowHeightMm}, row, pointSize);
        y += rowHeightMm;
    }
    return y;
}

double AddTable(Page& page, const TableLayout& layout, const std::vector<std::vector<std::string>>& rows) {
    const double width = std::accumulate(layout.columnWidthsMm.begin(), layout.columnWidthsMm.end(), 0.0);
    double y = layout.top;
    for (size_t r = 0; r < rows.size(); ++r) {
        double x = layout.left;
        for (size_t c = 0; c < layout.columnWidthsMm.size(); ++c) {
            if (c < rows[r].size())
                page.AddText({x, y, layout.columnWidthsMm[c], layout.rowHeightMm}, rows[r][c], layout.pointSize,
                             r == 0);
            x += layout.columnWidthsMm[c];
        }
        y += layout.rowHeightMm;
        if (r == 0) page.AddLine(layout.left, y, layout.left + width, y);
    }
    return y;
}

double AddRepeatingTable(Report& report, double top, const RepeatingTable& table,
                         const std::vector<std::vector<std::string>>& rows) {
    if (report.Pages().empty()) report.AddPage();
    Page* page = &report.Pages().back();
    double y = top;
    const double left = table.columns.empty() ? 0 : table.columns.front().left;
    const double right = table.columns.empty() ? 0 : table.columns.back().left + table.columns.back().width;
    const auto addHeader = [&] {
        for (const RepeatingTableColumn& column : table.columns) {
            // A caption wider than its column shrinks rather than losing its ends.
            TextItem& caption = page->AddText({column.left, y, column.width, table.headerHeightMm}, column.header,
                                              table.pointSize, true, column.align);
            caption.wrap = table.headerWraps;
            caption.shrinkToFit = true;
        }
        y += table.headerHeightMm;
        if (table.lineUnderHeader) page->AddLine(left, y, right, y);
    };
    addHeader();
    for (size_t r = 0; r < rows.size(); ++r) {
        if (y + table.rowHeightMm > table.pageBottomMm) {
            page = &report.AddPage();
            y = table.continueTopMm;
            addHeader();
        }
        if (table.rowFill) table.rowFill(*page, static_cast<int>(r), {left, y, right - left, table.rowHeightMm});
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const RepeatingTableColumn& column = table.columns[c];
            page->AddText({column.left, y, column.width, table.rowHeightMm}, c < rows[r].size() ? rows[r][c] : "",
                          table.pointSize, false, column.align);
        }
        y += table.rowHeightMm;
    }
    return y;
}

}  // namespace report
