#pragma once
// Rows of the group and person dialogs: a caption beside its control, named for translation.
#include <QString>
#include <string>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

QLabel* AddCaptionedRow(QGridLayout* grid, const char* labelName, const char* caption, QWidget* control,
                        int columnSpan = 2);
QLineEdit* AddCaptionedEdit(QGridLayout* grid, const char* labelName, const char* editName,
                            const char* caption, int columnSpan = 2);
// The dialog's caption from the key "Caption" of its section; a missing text keeps the design caption.
void SetCaptionText(QWidget* dialog, const std::string& caption);

inline std::string S(const QString& text) { return text.toStdString(); }

class QToolButton;
// The small button beside an e-mail edit, which sends nothing.
QToolButton* AddMailButton(QGridLayout* grid, const char* hint);
