#pragma once
// Translation of controls by their component name: the key is the widget's
// or action's objectName, looked up in the form's section. Pass the section
// as a string literal (the language-key test checks that it exists).
#include <functional>
#include <string>
#include <string_view>

class QAction;
class QMenu;
class QWidget;

// Where the texts come from: the program installs its language file's lookup
// at start-up. Without one every control keeps its design-time text.
using TranslationLookup = std::function<std::string(std::string_view section, std::string_view key)>;
void SetTranslationLookup(TranslationLookup lookup);

namespace translate {
// The text of `key` in `section` through the installed lookup ("" without
// one): for windows below the layer of the language file itself.
std::string GetText(std::string_view section, std::string_view key);  // language-keys: exempt (declaration)
}  // namespace translate

// Sets the caption or text of a label, button, check box, radio button, group
// box, tab page or edit; an empty or missing text keeps the design-time text.
void TranslateControl(std::string_view section, QWidget* control);  // language-keys: exempt (declaration)

// Sets the caption, also when the text is empty or missing.
void TranslateMenuItem(std::string_view section, QAction* item);  // language-keys: exempt (declaration)
void TranslateMenuItem(std::string_view section, QMenu* submenu);  // language-keys: exempt (declaration)
