/*
 * Narrows the search-engine service's list to site searches, and looks one up by host by walking
 * that narrowed list, so both functions agree on what counts. The pointers handed back are the
 * service's own objects, not copies.
 */
#include "halvex/browser/ui/webui/sites/site_search_engines.h"

#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "url/gurl.h"

namespace halvex {

std::vector<TemplateURL*> GetSiteSearchEngines(TemplateURLService* service) {
  std::vector<TemplateURL*> engines;
  if (!service || !service->loaded()) {
    return engines;
  }
  const TemplateURL* default_engine = service->GetDefaultSearchProvider();
  for (TemplateURL* engine : service->GetTemplateURLs()) {
    if (engine == default_engine || engine->prepopulate_id() != 0 ||
        engine->starter_pack_id() != 0 ||
        engine->type() != TemplateURL::NORMAL || engine->created_by_policy()) {
      continue;
    }
    // Scheme and host are read from the raw template, with its search placeholder still in place.
    const GURL url(engine->url());
    if (!url.SchemeIsHTTPOrHTTPS() || url.host().empty()) {
      continue;
    }
    engines.push_back(engine);
  }
  return engines;
}

TemplateURL* FindSiteSearchForHost(TemplateURLService* service,
                                   std::string_view host) {
  // The filtered list holds no engine without a host, so an empty one could not match.
  if (host.empty()) {
    return nullptr;
  }
  for (TemplateURL* engine : GetSiteSearchEngines(service)) {
    if (GURL(engine->url()).host() == host) {
      return engine;
    }
  }
  return nullptr;
}

}  // namespace halvex
