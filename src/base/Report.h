#pragma once
// A printable report as plain data: named, with text parameters, and pages of
// drawing items placed in millimetres from the page's top left corner. Windows
// build a Report, tests assert on it, and the Qt renderer (base/ui/ReportRenderer.h)
// draws it the same way on the preview, a printer or a PDF file.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace report {

struct MmRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb kBlack = 0x000000;

enum class Align { Left, Center, Right };

struct TextItem {
    MmRect box;
    std::string text;  // UTF-8
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    // Wrapped text starts at the top of its box; a single line is centred
    // vertically. A text longer than its box shows, ending with "…", as much
    // as fits.
    bool wrap = false;
    // A single line too wide for its box is drawn smaller until it fits, as
    // table headers are, whose column widths are fixed.
    bool shrinkToFit = false;
    Rgb colour = kBlack;
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double widthMm = 0.25;
    Rgb colour = kBlack;
};

struct RectItem {
    MmRect box;
    bool filled = false;  // filled rectangles have no outline
    double strokeMm = 0.25;
    Rgb colour = kBlack;
};

// An encoded picture, such as a chart grabbed by a window; drawn stretched to its box.
struct ImageItem {
    MmRect box;
    std::vector<std::uint8_t> png;
    std::string name;  // for owners that fill the picture in later; may be empty
};

using Item = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct Page {
    std::vector<Item> items;
    std::string name;  // may be empty

    TextItem& AddText(MmRect box, std::string text, double pointSize = 10, bool bold = false,
                      Align align = Align::Left);
    LineItem& AddLine(double x1, double y1, double x2, double y2, double widthMm = 0.25);
    RectItem& AddRect(MmRect box, bool filled = false, Rgb colour = kBlack);
    ImageItem& AddImage(MmRect box, std::vector<std::uint8_t> png);
    // The first image named `name`, or null.
    ImageItem* FindImage(const std::string& name);

    template <typename T>
    std::vector<const T*> ItemsOf() const {
        std::vector<const T*> found;
        for (const Item& item : items)
            if (const T* typed = std::get_if<T>(&item)) found.push_back(typed);
        return found;
    }
};

enum class Orientation { Portrait, Landscape };

class Report {
public:
    static constexpr double kA4WidthMm = 210;
    static constexpr double kA4HeightMm = 297;

    explicit Report(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The font family of every text; empty for the device's default. A family
    // that is not installed gives the installed sans-serif one.
    const std::string& FontFamily() const { return fontFamily_; }
    void SetFontFamily(std::string family) { fontFamily_ = std::move(family); }

    // Values a report's owner fills in (person, test, date ...), by name.
    std::map<std::string, std::string>& Parameters() { return parameters_; }
    const std::map<std::string, std::string>& Parameters() const { return parameters_; }
    // "" when not set.
    std::string Parameter(const std::string& name) const;

    // The paper in portrait measures; the orientation turns it.
    void SetPaper(double portraitWidthMm, double portraitHeightMm);
    double PaperWidthMm() const { return paperWidthMm_; }
    double PaperHeightMm() const { return paperHeightMm_; }
    Orientation GetOrientation() const { return orientation_; }
    void SetOrientation(Orientation orientation) { orientation_ = orientation; }
    // The drawing area as the items see it, after the orientation.
    double PageWidthMm() const;
    double PageHeightMm() const;

    Page& AddPage();
    // The first page named `name`, or null.
    Page* FindPage(const std::string& name);
    std::vector<Page>& Pages() { return pages_; }
    const std::vector<Page>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }

private:
    std::string name_;
    std::string fontFamily_;
    std::map<std::string, std::string> parameters_;
    double paperWidthMm_ = kA4WidthMm;
    double paperHeightMm_ = kA4HeightMm;
    Orientation orientation_ = Orientation::Portrait;
    std::vector<Page> pages_;
};

// Builders for the common layouts of report pages.

// Writes `rows` one under another from `top`, each `rowHeightMm` high and
// `width` wide at `left`; returns the y below the last row.
double AddTextRows(Page& page, double left, double top, double width, double rowHeightMm,
                   const std::vector<std::string>& rows, double pointSize = 10);

// A table with a bold first row, shrunk to fit its columns, and a line under
// it. Each row holds one text per column (missing cells stay empty); returns
// the y below the last row.
struct TableLayout {
    double left = 0;
    double top = 0;
    std::vector<double> columnWidthsMm;
    double rowHeightMm = 5;
    double pointSize = 9;
};
double AddTable(Page& page, const TableLayout& layout, const std::vector<std::vector<std::string>>& rows);

// A table that runs on over new pages, its header band repeated at the top of
// each. Columns are placed in millimetres from the page's left edge.
struct RepeatingTableColumn {
    double left = 0;
    double width = 0;
    Align align = Align::Center;
    std::string header;
};
struct RepeatingTable {
    std::vector<RepeatingTableColumn> columns;
    double headerHeightMm = 5;
    double rowHeightMm = 5;
    double pointSize = 9;
    bool headerWraps = false;     // captions wrap inside their boxes
    bool lineUnderHeader = true;  // a line under the header band
    double pageBottomMm = 0;      // no row reaches below this
    double continueTopMm = 0;     // where a continued table starts on its new page
    // Drawn behind each data row, before its cells (row index, the row's band).
    std::function<void(Page& page, int row, const MmRect& band)> rowFill;
};
// Adds the header band at `top` of the report's last page, then the rows;
// returns the y below the last row on the report's (then) last page.
double AddRepeatingTable(Report& report, double top, const RepeatingTable& table,
                         const std::vector<std::vector<std::string>>& rows);

}  // namespace report
