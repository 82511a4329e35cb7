#include "app/ui/ToolIcons.h"

#include "base/ui/LazyFileIcon.h"

QIcon ToolIcon(const QString& name) {
    // Both sizes always: Qt itself looks for "@2x" only when the whole program
    // is scaled, not for one screen of several.
    const QString stem = ":/icons/" + name;
    return LazyFileIcon({stem + ".png", stem + "@2x.png", stem + "_disabled.png", stem + "_disabled@2x.png"});
}
