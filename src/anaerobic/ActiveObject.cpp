/*
 * Starts and stops the object through its manager, requesting the stop before handing over.
 */
#include "anaerobic/ActiveObject.h"

#include "anaerobic/ActiveObjectManager.h"

void ActiveObject::Launch() {
    try {
        manager_.Launch(*this);
    } catch (const ActiveObjectManager::ELaunchFailed&) {}
}

bool ActiveObject::Stop() {
    RequestStop();
    return manager_.Stop(*this);
}
