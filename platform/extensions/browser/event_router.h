// Delivers events to extensions. There is no extension runtime here, so
// the router keeps every event dispatched, in order, for whoever reads
// them (the extensions page, tests).
#ifndef EXTENSIONS_BROWSER_EVENT_ROUTER_H_
#define EXTENSIONS_BROWSER_EVENT_ROUTER_H_

#include <string>
#include <vector>

#include "base/supports_user_data.h"
#include "base/values.h"
#include "extensions/common/extension.h"

namespace content {
class BrowserContext;
}

namespace extensions {

struct Event {
  Event(std::string event_name, base::Value::List args);
  Event(Event&&);
  Event& operator=(Event&&);
  ~Event();

  std::string event_name;
  base::Value::List event_args;
};

class EventRouter : public base::SupportsUserData::Data {
 public:
  struct Dispatched {
    ExtensionId extension_id;
    Event event;
  };

  static EventRouter* Get(content::BrowserContext* context);

  EventRouter();
  ~EventRouter() override;

  void DispatchEventToExtension(const ExtensionId& extension_id, Event event);
  const std::vector<Dispatched>& dispatched() const { return dispatched_; }

 private:
  std::vector<Dispatched> dispatched_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EVENT_ROUTER_H_
