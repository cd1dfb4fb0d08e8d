#include "content/public/browser/browser_context.h"

namespace content {

BrowserContext::BrowserContext() = default;
BrowserContext::~BrowserContext() = default;

}  // namespace content
