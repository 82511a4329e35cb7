/*
 * Builds the group box of protocol text fields in an editable and a display-only layout, and fills
 * either one. Both factories return a plain struct of pointers; the widgets belong to the box, and
 * the box to the parent, so the struct can be copied and nothing is deleted through it. Only the
 * editable layout limits lengths: the line edits do so themselves, while the memo, which has no
 * maximum length in Qt, is cut by KeepWithin after each change.
 */
#include "exercise/protocols/ui/ProtocolTextFields.h"

#include "base/ui/NamedWidgets.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

QPlainTextEdit* NamedMemo(const char* name, QWidget* parent) {
    auto* memo = Named(new QPlainTextEdit(parent), name);
    // Tab moves on to the next field rather than entering a tab character.
    memo->setTabChangesFocus(true);
    return memo;
}

void KeepWithin(QPlainTextEdit* memo, int length) {
    const QString text = memo->toPlainText();
    if (text.size() <= length) return;
    // setPlainText emits textChanged, which would enter this function again through the connection
    // made in Description.
    const QSignalBlocker quiet(memo);
    memo->setPlainText(text.left(length));
    // setPlainText puts the cursor back at the start, so it is moved to the end, where typing can
    // go on.
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
}

}  // namespace

ProtocolTextFields ProtocolTextFields::Description(QWidget* parent) {
    auto* box = new QGroupBox("Protocol Description", parent);
    box->setObjectName("ProtocolDescrGroupBox");
    auto* grid = new QGridLayout(box);
    ProtocolTextFields fields{box, grid, NamedEdit("NameEdit", box), NamedEdit("CreatorEdit", box),
                              NamedMemo("InfoMemo", box)};
    for (QLineEdit* edit : {fields.name, fields.creator}) edit->setMaxLength(kNameLength);
    fields.info->setMinimumHeight(50);
    // The lambda captures this pointer by value, because `fields` is a local that is gone once the
    // function returns.
    QPlainTextEdit* info = fields.info;
    QObject::connect(info, &QPlainTextEdit::textChanged, info, [info] { KeepWithin(info, kInfoLength); });
    grid->addWidget(NamedLabel("NameLabel", "Name", box), 0, 0);
    grid->addWidget(NamedLabel("CreatorLabel", "Creator", box), 0, 1);
    grid->addWidget(fields.name, 1, 0);
    grid->addWidget(fields.creator, 1, 1);
    grid->addWidget(NamedLabel("AdditInfoLabel", "Additional Info", box), 2, 0, 1, 2);
    grid->addWidget(fields.info, 3, 0, 1, 2);
    return fields;
}

ProtocolTextFields ProtocolTextFields::Info(QWidget* parent) {
    auto* box = new QGroupBox("Protocol Info", parent);
    box->setObjectName("ProInfoGroupBox");
    // Disabling the box disables the fields in it; their read-only flags still hold if a caller
    // enables the box.
    box->setEnabled(false);
    auto* grid = new QGridLayout(box);
    ProtocolTextFields fields{box, grid, NamedEdit("ProtNameEdit", box), NamedEdit("ProtCreatorEdit", box),
                              NamedMemo("ProtInfoMemo", box)};
    fields.name->setReadOnly(true);
    fields.creator->setReadOnly(true);
    fields.info->setReadOnly(true);
    fields.info->setMinimumHeight(60);
    grid->addWidget(NamedLabel("ProtNameLabel", "Protocol Name", box), 0, 0);
    grid->addWidget(fields.name, 0, 1);
    grid->addWidget(NamedLabel("ProtCreatorLabel", "Creator", box), 1, 0);
    grid->addWidget(fields.creator, 1, 1);
    grid->addWidget(NamedLabel("ProtInfoLabel", "Info", box), 2, 0, Qt::AlignTop);
    grid->addWidget(fields.info, 2, 1);
    return fields;
}

// In the editable layout longer texts are cut on the way in: the line edits to 19 characters, the
// memo to 239.
void ProtocolTextFields::Show(const std::string& nameText, const std::string& creatorText,
                              const std::string& infoText) const {
    name->setText(QString::fromStdString(nameText));
    creator->setText(QString::fromStdString(creatorText));
    info->setPlainText(QString::fromStdString(infoText));
}
