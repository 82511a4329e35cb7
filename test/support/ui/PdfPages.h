#pragma once
// Counts the page objects of a PDF file as Qt writes them (uncompressed object
// dictionaries); -1 when the file cannot be read.
#include <QFile>
#include <QRegularExpression>
#include <string>

namespace pdf_pages {

inline int Count(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

}  // namespace pdf_pages
