#pragma once
#include <QString>

// The pictures of the guided test windows (pedalling frames, heart panel,
// hearts, banner, Analyze glyph), each at 1x and as "@2x", into `folder`.
bool PaintGuidedPictures(const QString& folder);
