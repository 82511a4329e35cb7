#pragma once
#include <QIcon>
#include <QString>

// An icon drawn from picture files at one and at two times their size, with
// separate files for the disabled look. Unlike QIcon::addFile, which decodes
// every file at once, a file is read the first time a pixmap of its size and
// mode is asked for: a tool bar of twenty buttons would otherwise decode eighty
// pictures before its window first shows, most of them never drawn.
struct IconFiles {
    QString normal;
    QString normal2x;
    QString disabled;
    QString disabled2x;
};

QIcon LazyFileIcon(const IconFiles& files);
