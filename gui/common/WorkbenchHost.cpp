/*
 * Keeps the single main-window host in a file-level pointer that the pages read through
 * WorkbenchHost().
 */
#include "common/WorkbenchHost.h"

namespace lm {

namespace {
// Null until SetWorkbenchHost is called.
IWorkbenchHost *g_host = nullptr;
}

IWorkbenchHost *WorkbenchHost() { return g_host; }

void SetWorkbenchHost(IWorkbenchHost *host) { g_host = host; }

} // namespace lm
