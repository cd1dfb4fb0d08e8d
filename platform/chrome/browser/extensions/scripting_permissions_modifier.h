// Changes where one extension may run: withholding its host permissions
// and dropping its run-time grants.
#ifndef CHROME_BROWSER_EXTENSIONS_SCRIPTING_PERMISSIONS_MODIFIER_H_
#define CHROME_BROWSER_EXTENSIONS_SCRIPTING_PERMISSIONS_MODIFIER_H_

#include "base/memory/scoped_refptr.h"
#include "extensions/common/extension.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ScriptingPermissionsModifier {
 public:
  ScriptingPermissionsModifier(content::BrowserContext* context,
                               scoped_refptr<const Extension> extension);
  ~ScriptingPermissionsModifier();

  // Withholding: the extension reaches only the sites granted at run time;
  // not withholding gives it every host it asks for again.
  void SetWithholdHostPermissions(bool withhold);
  void RemoveAllGrantedHostPermissions();
  void RemoveBroadGrantedHostPermissions();

 private:
  content::BrowserContext* const context_;
  const scoped_refptr<const Extension> extension_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_SCRIPTING_PERMISSIONS_MODIFIER_H_
