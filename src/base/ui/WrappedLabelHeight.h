#pragma once
class QLabel;

// A window's layout asks a word-wrapped label for its height only at the width
// of its size hint; at the width the label really gets, its lines may need more
// and are cut. This keeps the label's minimum height at what its text needs at
// its width, so the layout around it grows with the text (a larger font, a
// narrower window). The label owns what watches it.
void KeepWrappedTextWhole(QLabel* label);
