/*
 * Fetches texts through one installed lookup and puts them on widgets, actions and menus. The
 * lookup is shared by the whole program and must be installed before the first text is fetched;
 * until then texts come back empty. Controls and menu items are looked up by objectName, while
 * GetText takes the key directly.
 */
#include "base/ui/Translate.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <utility>

namespace {

// A static inside the function exists from its first use, so it does not depend on the order in
// which other statics are set up.
TranslationLookup& InstalledLookup() {
    static TranslationLookup lookup;
    return lookup;
}

QString TextByName(std::string_view section, const QObject* object) {
    const TranslationLookup& lookup = InstalledLookup();
    if (!lookup) return {};
    const std::string key = object->objectName().toStdString();
    return QString::fromStdString(lookup(section, key));
}

// A QTabWidget keeps its pages in an inner stacked widget.
QTabWidget* OwningTabWidget(QWidget* page) {
    // Goes up two levels, from page to stack to tab widget; a missing parent or another kind of
    // grandparent gives null.
    QWidget* stack = page->parentWidget();
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

}  // namespace

// Affects later calls only: texts already set on controls stay as they are.
void SetTranslationLookup(TranslationLookup lookup) { InstalledLookup() = std::move(lookup); }

std::string translate::GetText(std::string_view section, std::string_view key) {  // language-keys: exempt (definition)
    const TranslationLookup& lookup = InstalledLookup();
    return lookup ? lookup(section, key) : std::string();
}

void TranslateControl(std::string_view section, QWidget* control) {  // language-keys: exempt (definition)
    const QString text = TextByName(section, control);
    if (text.isEmpty()) return;
    // The first matching type takes the text, so a tab page is tried last, and a label used as a
    // page gets its own text changed rather than its tab's. Both multi-line edits take it as plain
    // text, so markup would show literally. Other widgets stay unchanged.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else if (QTabWidget* tabs = OwningTabWidget(control); tabs && tabs->indexOf(control) >= 0)
        tabs->setTabText(tabs->indexOf(control), text);
}

void TranslateMenuItem(std::string_view section, QAction* item) {  // language-keys: exempt (definition)
    item->setText(TextByName(section, item));
}

void TranslateMenuItem(std::string_view section, QMenu* submenu) {  // language-keys: exempt (definition)
    submenu->setTitle(TextByName(section, submenu));
}
