#pragma once
// The Name, Creator and information fields of a protocol, as the protocol
// editors (editable, in "Protocol Description") and the protocol lists
// (read-only, in "Protocol Info") show them.
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

struct ProtocolTextFields {
    static constexpr int kNameLength = 19;
    static constexpr int kInfoLength = 239;

    QGroupBox* box;
    QGridLayout* grid;  // rows 0 to 3 taken
    QLineEdit* name;
    QLineEdit* creator;
    QPlainTextEdit* info;

    // Name and Creator above the information, each at most as long as the editors allow.
    static ProtocolTextFields Description(QWidget* parent);
    // The selected protocol's texts, read-only, in a disabled group.
    static ProtocolTextFields Info(QWidget* parent);
    // Empty texts clear the fields.
    void Show(const std::string& nameText, const std::string& creatorText, const std::string& infoText) const;
};
