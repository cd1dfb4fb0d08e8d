// The process-wide registry of per-site settings.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_REGISTRY_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_REGISTRY_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/no_destructor.h"
#include "base/values.h"
#include "components/content_settings/core/browser/website_settings_info.h"
#include "components/content_settings/core/common/content_settings_types.h"

namespace content_settings {

// Owns one record per registered setting and lends out plain pointers to them. Callers must not
// delete these, and must not keep them across ResetForTest or the removal of that type.
class WebsiteSettingsRegistry {
 public:
  static WebsiteSettingsRegistry* GetInstance();

  WebsiteSettingsRegistry(const WebsiteSettingsRegistry&) = delete;
  WebsiteSettingsRegistry& operator=(const WebsiteSettingsRegistry&) = delete;

  // Null when the type or name is not registered.
  const WebsiteSettingsInfo* Get(ContentSettingsType type) const;
  const WebsiteSettingsInfo* GetByName(std::string_view name) const;

  // Every registered setting, in registration order.
  std::vector<const WebsiteSettingsInfo*> GetAll() const;

  // Brings back the platform's registrations.
  void ResetForTest();
  void UnRegister(ContentSettingsType type);

 private:
  // The constructor and destructor are private so that GetInstance stays the way to obtain the
  // registry; the wrapper holding that instance needs access to construct it.
  friend class base::NoDestructor<WebsiteSettingsRegistry>;

  WebsiteSettingsRegistry();
  ~WebsiteSettingsRegistry();

  void Init();
  void Register(ContentSettingsType type,
                const std::string& name,
                base::Value initial_default_value);

  // Held through unique_ptr so that a record keeps its address when the vector grows or other
  // entries are erased.
  std::vector<std::unique_ptr<WebsiteSettingsInfo>> infos_;
};

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_REGISTRY_H_
