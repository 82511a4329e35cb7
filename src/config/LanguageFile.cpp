#include "config/LanguageFile.h"

#include <strings.h>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"

namespace {
constexpr const char* kEnglish = "English.xml";
constexpr size_t kExtensionSize = 4;  // ".xml"
}  // namespace

bool IsLanguageFileName(const std::string& name) {
    if (name.size() <= kExtensionSize || name.front() == '.') return false;
    if (name.find_first_of("/\\:") != std::string::npos) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32) return false;
    return strcasecmp(name.c_str() + name.size() - kExtensionSize, ".xml") == 0;
}

std::string LoadLanguage(const std::string& languagesFolder, const std::string& fileName) {
    std::string reason;
    if (!IsLanguageFileName(fileName)) {
        reason = "not a language file name";
    } else {
        try {
            TextCtrl::Instance().Load(languagesFolder + fileName);
            return {};
        } catch (const TextCtrl::ETextError& e) {
            reason = e.what();
        }
    }
    TextCtrl& texts = TextCtrl::Instance();
    texts.Load(languagesFolder + kEnglish);
    return FormatText(texts.GetText("TesvalMainForm", "_LanguageFileUnreadable"), {fileName}) + "\n" + reason;
}
