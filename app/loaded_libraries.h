#pragma once

namespace app {

// Keeps every shared library loaded so far until the process ends. The GL driver and the
// libraries under it keep some memory to the end; a library unloaded before then can no longer
// be named in a leak report, and the leak checker's suppressions (tests/lsan.supp) could not
// match it. Call before the window and its context close.
void KeepLoadedLibraries();

}  // namespace app
