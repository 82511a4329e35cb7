#pragma once
// Which of the main window's selection-dependent commands are enabled. An
// empty entry leaves the command as it is.
#include <optional>

struct ToolButtonStates {
    std::optional<bool> addGroup;
    std::optional<bool> editGroup;
    std::optional<bool> addPerson;
    std::optional<bool> editPerson;
    std::optional<bool> remove;
    std::optional<bool> compare;
    std::optional<bool> analyse;
    std::optional<bool> aerobicTests;
    std::optional<bool> testMenu;
};
