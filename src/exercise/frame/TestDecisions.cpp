/*
 * Answers with the caller's fixed choice if there is one, otherwise with the current setting.
 */
#include "exercise/frame/TestDecisions.h"

#include "config/Settings.h"

bool TestDecisions::Cooldown() const { return cooldown.value_or(Settings::Instance().GetCooldown()); }

bool TestDecisions::AutomaticAstrand() const {
    return automaticAstrand.value_or(Settings::Instance().GetAutomaticAstrand());
}
