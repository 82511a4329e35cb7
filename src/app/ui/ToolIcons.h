#pragma once
#include <QIcon>
#include <QString>

// A tool-bar image of the resource with its disabled variant: ":/icons/<name>.png"
// and ":/icons/<name>_disabled.png".
QIcon ToolIcon(const QString& name);
