/*
 * Holds the single program-wide hook in a function-local static that starts out empty.
 */
#include "anaerobic/export/ZorqBoutExportHook.h"

namespace zorq_export {
namespace {

Hook& Installed() {
    static Hook hook;
    return hook;
}

}  // namespace

void SetHook(Hook hook) { Installed() = std::move(hook); }

const Hook& CurrentHook() { return Installed(); }

}  // namespace zorq_export
