/*
 * Prepares a page's data source in one call: its files, its fallback, its strings and two content
 * security policy overrides.
 */
#include "chrome/browser/ui/webui/webui_util.h"

#include "content/public/browser/web_ui_data_source.h"

namespace webui {

void SetupWebUIDataSource(content::WebUIDataSource* source,
                          std::span<const ResourcePath> resources,
                          int default_resource) {
  source->AddResourcePaths(resources);
  source->SetDefaultResource(default_resource);
  source->UseStringsJs();
  source->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kTrustedTypes,
      "trusted-types static-types lit-html-desktop webui-test-script;");
  // The list above only names the policies a page may create; this directive makes DOM script
  // sinks refuse plain strings.
  source->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kRequireTrustedTypesFor,
      "require-trusted-types-for 'script';");
}

}  // namespace webui
