// The tabs a page may share (the tab part of the screen-share picker): the
// tabs of every browser of the requesting profile, by browser and then tab
// order.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_TAB_DESKTOP_MEDIA_LIST_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_TAB_DESKTOP_MEDIA_LIST_H_

#include <string>
#include <vector>

#include "chrome/browser/ui/tabs/tab_interface.h"
#include "url/gurl.h"

class Profile;

class TabDesktopMediaList {
 public:
  struct Source {
    tabs::TabHandle tab;
    std::u16string name;
    GURL url;
  };

  explicit TabDesktopMediaList(Profile* profile);
  TabDesktopMediaList(const TabDesktopMediaList&) = delete;
  TabDesktopMediaList& operator=(const TabDesktopMediaList&) = delete;
  ~TabDesktopMediaList();

  // Reads the tabs again.
  void Refresh();

  int GetSourceCount() const { return static_cast<int>(sources_.size()); }
  const Source& GetSource(int index) const { return sources_[index]; }

 private:
  Profile* const profile_;
  std::vector<Source> sources_;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_TAB_DESKTOP_MEDIA_LIST_H_
