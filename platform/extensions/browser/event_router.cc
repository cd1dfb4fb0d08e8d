/*
 * Keeps one router per browser context, made on the first Get and owned by the context's user
 * data. Dispatching only appends to the router's list, from which nothing is removed, so it grows
 * for as long as the router lives. A null context has no router.
 */
#include "extensions/browser/event_router.h"

#include <memory>
#include <utility>

#include "content/public/browser/browser_context.h"

namespace extensions {

namespace {
const char kRouterKey[] = "EventRouter";
}  // namespace

Event::Event(std::string event_name, base::Value::List args)
    : event_name(std::move(event_name)), event_args(std::move(args)) {}
Event::Event(Event&&) = default;
Event& Event::operator=(Event&&) = default;
Event::~Event() = default;

// static
EventRouter* EventRouter::Get(content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* router =
          static_cast<EventRouter*>(context->GetUserData(kRouterKey))) {
    return router;
  }
  auto router = std::make_unique<EventRouter>();
  // Taken before the move below, which leaves `router` null.
  EventRouter* raw = router.get();
  context->SetUserData(kRouterKey, std::move(router));
  return raw;
}

EventRouter::EventRouter() = default;
EventRouter::~EventRouter() = default;

void EventRouter::DispatchEventToExtension(const ExtensionId& extension_id,
                                           Event event) {
  dispatched_.push_back({extension_id, std::move(event)});
}

}  // namespace extensions
