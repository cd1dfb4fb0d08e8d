#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_OBSERVER_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_OBSERVER_H_

#include "base/observer_list_types.h"

class TemplateURLServiceObserver : public base::CheckedObserver {
 public:
  // The engines changed, or the service finished loading.
  virtual void OnTemplateURLServiceChanged() = 0;
  // The service is going away; observers stop observing it.
  virtual void OnTemplateURLServiceShuttingDown() {}
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_OBSERVER_H_
