#include "app/ui/ToolIcons.h"

QIcon ToolIcon(const QString& name) {
    QIcon icon;
    // Both sizes always: Qt itself looks for "@2x" only when the whole program
    // is scaled, not for one screen of several.
    for (const QString& suffix : {QString(), QStringLiteral("@2x")}) {
        icon.addFile(":/icons/" + name + suffix + ".png", QSize(), QIcon::Normal);
        icon.addFile(":/icons/" + name + "_disabled" + suffix + ".png", QSize(), QIcon::Disabled);
    }
    return icon;
}
