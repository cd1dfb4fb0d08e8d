/*
 * Declares the concrete history entry: a fixed id and a set of values that the controller's
 * callers read and change through the NavigationEntry interface. The values are independent except
 * for the two URLs, where an empty virtual URL stands for the loaded one.
 */
#ifndef CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_ENTRY_IMPL_H_
#define CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_ENTRY_IMPL_H_

#include <string>

#include "content/public/browser/navigation_entry.h"

namespace content {

class NavigationEntryImpl : public NavigationEntry {
 public:
  NavigationEntryImpl();
  ~NavigationEntryImpl() override;

  const GURL& GetURL() const override;
  void SetURL(const GURL& url) override;
  const GURL& GetVirtualURL() const override;
  void SetVirtualURL(const GURL& url) override;
  const std::u16string& GetTitle() const override;
  void SetTitle(const std::u16string& title) override;
  base::Time GetTimestamp() const override;
  void SetTimestamp(base::Time timestamp) override;
  ui::PageTransition GetTransitionType() const override { return transition_; }
  void SetTransitionType(ui::PageTransition type) override {
    transition_ = type;
  }
  int GetUniqueID() const override;
  // Hands out a mutable reference, so callers change the favicon in place; there is no setter to
  // hook into.
  FaviconStatus& GetFavicon() override { return favicon_; }
  bool GetHasPostData() const override { return has_post_data_; }
  void SetHasPostData(bool has_post_data) override {
    has_post_data_ = has_post_data;
  }

 private:
  // Const, so an entry keeps its id through changes of URL or title.
  const int unique_id_;
  GURL url_;
  // Empty when the virtual address is the loaded one.
  GURL virtual_url_;
  std::u16string title_;
  base::Time timestamp_;
  // Counts as a link click until SetTransitionType() says otherwise.
  ui::PageTransition transition_ = ui::PAGE_TRANSITION_LINK;
  FaviconStatus favicon_;
  bool has_post_data_ = false;
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_ENTRY_IMPL_H_
