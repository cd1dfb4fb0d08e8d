// The page of an extension shown in a browser window (its action's popup):
// the extension, the address it opened, and the view that shows it once a
// bubble holds it. Whoever shows the host owns it and decides what Close
// does; observers hear when it goes.
#ifndef EXTENSIONS_BROWSER_EXTENSION_HOST_H_
#define EXTENSIONS_BROWSER_EXTENSION_HOST_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "extensions/common/extension.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace views {
class View;
}

namespace extensions {

class ExtensionHost;

class ExtensionHostObserver : public base::CheckedObserver {
 public:
  virtual void OnExtensionHostDestroyed(ExtensionHost* host) {}
};

namespace mojom {
enum class ViewType {
  kInvalid = 0,
  kExtensionPopup = 4,
};
}  // namespace mojom

class ExtensionHost {
 public:
  ExtensionHost(const Extension* extension,
                content::BrowserContext* context,
                const GURL& url,
                mojom::ViewType view_type);
  ExtensionHost(const ExtensionHost&) = delete;
  ExtensionHost& operator=(const ExtensionHost&) = delete;
  ~ExtensionHost();

  const Extension* extension() const { return extension_.get(); }
  const ExtensionId& extension_id() const { return extension_->id(); }
  content::BrowserContext* browser_context() const { return context_; }
  const GURL& initial_url() const { return initial_url_; }
  mojom::ViewType extension_host_type() const { return view_type_; }

  views::View* view() const { return view_; }
  void set_view(views::View* view) { view_ = view; }

  // What Close runs (the bubble that shows the host closes itself).
  void set_close_handler(base::OnceClosure handler) {
    close_handler_ = std::move(handler);
  }
  // The page asked to close, or the browser closes it.
  void Close();

  void AddObserver(ExtensionHostObserver* observer);
  void RemoveObserver(ExtensionHostObserver* observer);

 private:
  scoped_refptr<const Extension> extension_;
  content::BrowserContext* const context_;
  const GURL initial_url_;
  const mojom::ViewType view_type_;
  views::View* view_ = nullptr;
  base::OnceClosure close_handler_;
  base::ObserverList<ExtensionHostObserver> observers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_HOST_H_
