// The icon of an extension action on a tab: the icon the extension set for
// the tab, else a declarative one, else the action's default icon (or the
// extension's own icons) loaded from its folder, else the placeholder.
// The observer hears when the loaded icon arrives.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_ACTION_ICON_FACTORY_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_ACTION_ICON_FACTORY_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "extensions/browser/extension_icon_image.h"
#include "extensions/common/extension.h"
#include "ui/gfx/image/image.h"

namespace content {
class BrowserContext;
}

namespace extensions {
class ExtensionAction;
}

class ExtensionActionIconFactory : public extensions::IconImage::Observer {
 public:
  class Observer {
   public:
    virtual void OnIconUpdated() = 0;

   protected:
    virtual ~Observer() = default;
  };

  // The size the toolbar draws action icons at.
  static constexpr int kActionIconSize = 16;

  ExtensionActionIconFactory(content::BrowserContext* context,
                             const extensions::Extension* extension,
                             extensions::ExtensionAction* action,
                             Observer* observer);
  ExtensionActionIconFactory(const ExtensionActionIconFactory&) = delete;
  ExtensionActionIconFactory& operator=(const ExtensionActionIconFactory&) =
      delete;
  ~ExtensionActionIconFactory() override;

  gfx::Image GetIcon(int tab_id);

  // extensions::IconImage::Observer:
  void OnExtensionIconImageChanged(extensions::IconImage* image) override;

 private:
  scoped_refptr<const extensions::Extension> extension_;
  extensions::ExtensionAction* const action_;
  Observer* const observer_;
  std::unique_ptr<extensions::IconImage> default_icon_;
};

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_ACTION_ICON_FACTORY_H_
