#include "app/ui/ToolIcons.h"

QIcon ToolIcon(const QString& name) {
    QIcon icon;
    icon.addFile(":/icons/" + name + ".png", QSize(), QIcon::Normal);
    icon.addFile(":/icons/" + name + "_disabled.png", QSize(), QIcon::Disabled);
    return icon;
}
