/*
 * Appends rows to a dialog's grid, each a caption in column 0 with its control beside it. New
 * widgets get the grid's parent widget as their parent, so the grid must already belong to one.
 */
#include "browser/ui/EditFormRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"

QLabel* AddCaptionedRow(QGridLayout* grid, const char* labelName, const char* caption, QWidget* control,
                        int columnSpan) {
    QWidget* parent = grid->parentWidget();
    // Read before anything is added. A new QGridLayout already counts one row, so the first
    // caption lands in row 1.
    const int row = grid->rowCount();
    QLabel* label = NamedLabel(labelName, caption, parent);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1, 1, columnSpan);
    return label;
}

QLineEdit* AddCaptionedEdit(QGridLayout* grid, const char* labelName, const char* editName, const char* caption,
                            int columnSpan) {
    QLineEdit* edit = NamedEdit(editName, grid->parentWidget());
    AddCaptionedRow(grid, labelName, caption, edit, columnSpan);
    return edit;
}

void SetCaptionText(QWidget* dialog, const std::string& caption) {
    if (!caption.empty()) dialog->setWindowTitle(ToQString(caption));
}

QToolButton* AddMailButton(QGridLayout* grid, const char* hint) {
    auto* mail = new QToolButton(grid->parentWidget());
    mail->setObjectName("MailBitBtn");
    mail->setText("@");
    mail->setToolTip(hint);
    // Joins the row added last: call it directly after that row's edit, made with columnSpan 1 to
    // leave column 2 free.
    grid->addWidget(mail, grid->rowCount() - 1, 2);
    return mail;
}
