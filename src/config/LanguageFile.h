#pragma once
// Which language file the program reads, and what it does when that file
// cannot be read.
#include <string>

// A plain ".xml" file name: the language setting names a file inside the
// program's "Languages" folder, never a path out of it.
bool IsLanguageFileName(const std::string& name);

// Loads `fileName` of `languagesFolder` (which ends with '/') into TextCtrl.
// A name that is no language file name, or a file that cannot be read, gives
// English.xml instead: the answer is then the message that says so, already
// in English; it is empty when the chosen file was loaded. Throws
// TextCtrl::ETextError only when English.xml cannot be read either.
std::string LoadLanguage(const std::string& languagesFolder, const std::string& fileName);
