// One tab of a browser's tab strip as other code sees it, and the handle
// by which that code names a tab without holding a pointer to it.
#ifndef CHROME_BROWSER_UI_TABS_TAB_INTERFACE_H_
#define CHROME_BROWSER_UI_TABS_TAB_INTERFACE_H_

#include <compare>
#include <cstdint>

class Browser;

namespace content {
class WebContents;
}

namespace tabs {

class TabInterface;

// A tab's name for the length of the run; Get() is null once the tab is
// gone. The null handle names no tab.
class TabHandle {
 public:
  using RawHandleType = int32_t;

  constexpr TabHandle() = default;
  constexpr explicit TabHandle(RawHandleType raw) : raw_(raw) {}
  static constexpr TabHandle Null() { return TabHandle(); }

  // The tab, while it is alive; else null.
  TabInterface* Get() const;
  RawHandleType raw_value() const { return raw_; }
  bool is_null() const { return raw_ == 0; }

  friend auto operator<=>(const TabHandle&, const TabHandle&) = default;

 private:
  RawHandleType raw_ = 0;
};

class TabInterface {
 public:
  // The tab that holds |contents|; null when no tab strip holds it.
  static TabInterface* MaybeGetFromContents(
      const content::WebContents* contents);

  virtual ~TabInterface() = default;

  virtual TabHandle GetHandle() const = 0;
  virtual content::WebContents* GetContents() const = 0;
  // The browser whose tab strip holds the tab.
  virtual Browser* GetBrowser() const = 0;
  virtual bool IsActivated() const = 0;
  virtual bool IsPinned() const = 0;
  // Whether the tab is one half of a split.
  virtual bool IsSplit() const = 0;
  // The split's id; 0 when the tab is not split.
  virtual int GetSplit() const = 0;
};

}  // namespace tabs

#endif  // CHROME_BROWSER_UI_TABS_TAB_INTERFACE_H_
