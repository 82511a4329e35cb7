#pragma once
// While the program waits for the user's answer (a box, a question, a dialog
// run in place of one), the cursor is the normal one: a wait cursor there
// would say the program is busy when it is the user's turn. The override
// cursors of the operations around it (their wait cursors, as deep as they
// were) come back after it, for what the operation still has to do.
#include <QCursor>
#include <vector>

class QDialog;

class NormalCursorWhileAsking {
public:
    NormalCursorWhileAsking();
    ~NormalCursorWhileAsking();
    NormalCursorWhileAsking(const NormalCursorWhileAsking&) = delete;
    NormalCursorWhileAsking& operator=(const NormalCursorWhileAsking&) = delete;

private:
    std::vector<QCursor> setAside_;  // the innermost first
};

// Runs `dialog` in its own event loop with the normal cursor and answers its
// result: every box, dialog runner and file dialog of the program asks here.
// Nothing inside the dialog may end a cursor begun before it: that cursor is
// set aside while it shows and put back after it.
int ExecWithNormalCursor(QDialog& dialog);
