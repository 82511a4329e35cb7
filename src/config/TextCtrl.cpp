#include "config/TextCtrl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/IxoConsoleLogger.h"
#include "base/Paths.h"
#include "base/TextEncoding.h"

namespace {

std::string ReplaceAll(std::string_view text, std::string_view from, char to) {
    std::string out;
    size_t done = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, done)) {
        out.append(text.substr(done, at - done));
        out += to;
        done = at + from.size();
    }
    out.append(text.substr(done));
    return out;
}

}  // namespace

TextCtrl& TextCtrl::Instance() {
    static TextCtrl instance;
    return instance;
}

TextCtrl::TextCtrl(CIxoConsoleLogger* log) : log_(log ? log : &CIxoConsoleLogger::Instance()) {}

bool TextCtrl::Load(const std::string& path) {
    {
        const std::lock_guard<std::mutex> lock(blocksLock_);
        blocks_.clear();
    }
    text_.clear();
    std::string why;
    if (!Paths::ReadFile(path, text_)) why = std::string(": ") + std::strerror(errno);
    if (text_.find("TesvalTranslation") == std::string::npos)
        throw ETextError("Not a proper IXO xml file!\n" + path + why);
    return true;
}

std::string TextCtrl::GetText(std::string_view section, std::string_view key) const {  // language-keys: exempt (definition)
    return FindText(section, key).value_or(std::string());  // language-keys: exempt (forwards)
}

TextCtrl::Block TextCtrl::SectionBlock(std::string_view section) const {
    // The file is Latin-1 and searched byte for byte.
    std::string name = TextEncoding::Utf8ToLatin1(section);
    name.erase(std::min(name.find('_'), name.size()));
    const std::lock_guard<std::mutex> lock(blocksLock_);
    auto [at, isNew] = blocks_.try_emplace(name);
    if (isNew) {
        at->second.start = text_.find('"' + name + '"');
        if (at->second.start != kAbsent)
            at->second.end = text_.find("</Control>", at->second.start);
        else
            log_->Write("Language file: section \"" + std::string(section) + "\" not found");
    }
    return at->second;
}

bool TextCtrl::HasSection(std::string_view section) const { return SectionBlock(section).start != kAbsent; }

std::optional<std::string> TextCtrl::FindText(std::string_view section, std::string_view key) const {  // language-keys: exempt (definition)
    const auto [start, end] = SectionBlock(section);
    if (start == kAbsent || end == kAbsent) return std::nullopt;
    const std::string_view block = std::string_view(text_).substr(start, end - start);

    const std::string tag = TextEncoding::Utf8ToLatin1(key);
    const size_t open = block.find("<" + tag + ">");
    const size_t close = block.find("</" + tag + ">");
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    const size_t valueStart = open + tag.size() + 2;
    if (close < valueStart) return std::nullopt;
    const std::string value = ReplaceAll(block.substr(valueStart, close - valueStart), "[nl]", '\n');
    return TextEncoding::Latin1ToUtf8(ReplaceAll(value, "[tab]", '\t'));
}
