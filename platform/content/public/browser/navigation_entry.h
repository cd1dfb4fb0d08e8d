// One entry of a tab's history: the address it shows and its title.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_

#include <memory>
#include <string>

#include "base/time/time.h"
#include "content/public/browser/favicon_status.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace content {

class NavigationEntry {
 public:
  static std::unique_ptr<NavigationEntry> Create();

  virtual ~NavigationEntry() = default;

  // The address loaded.
  virtual const GURL& GetURL() const = 0;
  virtual void SetURL(const GURL& url) = 0;
  // The address shown to the user; the loaded one unless set apart.
  virtual const GURL& GetVirtualURL() const = 0;
  virtual void SetVirtualURL(const GURL& url) = 0;
  // The page's title; empty until the page gives one.
  virtual const std::u16string& GetTitle() const = 0;
  virtual void SetTitle(const std::u16string& title) = 0;
  // When the entry was last committed.
  virtual base::Time GetTimestamp() const = 0;
  virtual void SetTimestamp(base::Time timestamp) = 0;
  // How the navigation that committed the entry was started.
  virtual ui::PageTransition GetTransitionType() const = 0;
  virtual void SetTransitionType(ui::PageTransition type) = 0;
  // Unique among the entries of the process.
  virtual int GetUniqueID() const = 0;
  // The icon the page gave, kept with the entry for history menus.
  virtual FaviconStatus& GetFavicon() = 0;
  // Whether the entry was loaded by posting a form.
  virtual bool GetHasPostData() const = 0;
  virtual void SetHasPostData(bool has_post_data) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
