/*
 * Passes an object's start and stop on to its manager.
 */
#include "anaerobic/runframe/ActiveObject.h"

#include "anaerobic/runframe/ActiveObjectManager.h"

void ActiveObject::Launch() {
    try {
        manager_.Launch(*this);
    } catch (const ActiveObjectManager::ELaunchFailed&) {}
}

bool ActiveObject::Stop() {
    // Runs even if never launched; must precede the manager's wait.
    RequestStop();
    return manager_.Stop(*this);
}
