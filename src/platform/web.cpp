// The page's back end (browser build).
#include "platform/web.h"

#include <emscripten.h>

#include "platform/backend.h"
#include "platform/screen.h"

namespace {

EM_ASYNC_JS(int, PageNextKey, (), { return await Module.kwNextKey(); });

void UpdatePage() {}
int WaitPageKey() { return PageNextKey(); }
void PageBell() {}
void RestorePage() {}

const ScreenBackend webBackend = {UpdatePage, WaitPageKey, PageBell, RestorePage};

}  // namespace

void StartWebScreen() { screenBackend = &webBackend; }
