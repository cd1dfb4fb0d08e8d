// Which engines of a profile's search-engine service count as site
// searches: the ones the user added for one site.
#ifndef HALVEX_BROWSER_UI_WEBUI_SITES_SITE_SEARCH_ENGINES_H_
#define HALVEX_BROWSER_UI_WEBUI_SITES_SITE_SEARCH_ENGINES_H_

#include <string_view>
#include <vector>

class TemplateURL;
class TemplateURLService;

namespace halvex {

// The service's engines in its order, keeping those that are not the
// default engine, not from the built-in or starter lists, of the normal
// type, not made by policy, and whose template is an http or https
// address with a host. Empty for a null or not yet loaded service.
std::vector<TemplateURL*> GetSiteSearchEngines(TemplateURLService* service);

// The first site search whose template's canonical host is exactly `host`;
// null for an empty host or none.
TemplateURL* FindSiteSearchForHost(TemplateURLService* service,
                                   std::string_view host);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SITES_SITE_SEARCH_ENGINES_H_
