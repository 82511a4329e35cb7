#pragma once
// The pictures of the database tree's nodes and of the contents list's rows.
#include <QIcon>

// A tree node's own picture, with the selection picture shown while it is selected.
QIcon TreeNodeIcon(int image);
// A contents-list picture (ContentsIcon codes); null for none.
QIcon ContentsRowIcon(int index);
