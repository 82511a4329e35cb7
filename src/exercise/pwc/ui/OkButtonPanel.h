#pragma once
// The bottom panel of the PWC dialogs: one centred OK button that accepts.
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

inline QWidget* MakeOkButtonPanel(QDialog* dialog, QPushButton*& ok) {
    auto* panel = new QWidget(dialog);
    panel->setObjectName("ButtonPanel");
    ok = new QPushButton("OK", panel);
    ok->setObjectName("OkBitBtn");
    ok->setDefault(true);
    auto* row = new QHBoxLayout(panel);
    row->addStretch(1);
    row->addWidget(ok);
    row->addStretch(1);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return panel;
}
