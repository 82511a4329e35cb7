#pragma once
// The shared column table of the bar's headings and its rows at the current
// application font: every column fits its heading and the widest thing a
// row shows in it. The bar and each row compute the same table.
#include <QFont>

#include "multi/MultiRowColumns.h"

MultiRowColumns RowColumnsAtFont(const QFont& font);
// The font of the rows' value labels and clock.
QFont RowValueFont(const QFont& font);
