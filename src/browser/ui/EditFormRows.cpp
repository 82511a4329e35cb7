#include "browser/ui/EditFormRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

QLabel* AddCaptionedRow(QGridLayout* grid, const char* labelName, const char* caption, QWidget* control,
                        int columnSpan) {
    QWidget* parent = grid->parentWidget();
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, parent);
    label->setObjectName(labelName);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1, 1, columnSpan);
    return label;
}

QLineEdit* AddCaptionedEdit(QGridLayout* grid, const char* labelName, const char* editName, const char* caption,
                            int columnSpan) {
    auto* edit = new QLineEdit(grid->parentWidget());
    edit->setObjectName(editName);
    AddCaptionedRow(grid, labelName, caption, edit, columnSpan);
    return edit;
}

QGroupBox* NamedGroupBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

void SetCaptionText(QWidget* dialog, const std::string& caption) {
    if (!caption.empty()) dialog->setWindowTitle(Q(caption));
}

QToolButton* AddMailButton(QGridLayout* grid, const char* hint) {
    auto* mail = new QToolButton(grid->parentWidget());
    mail->setObjectName("MailBitBtn");
    mail->setText("@");
    mail->setToolTip(hint);
    grid->addWidget(mail, grid->rowCount() - 1, 2);
    return mail;
}
