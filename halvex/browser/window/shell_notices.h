// The shell window's notices made from the platform's infobars: every
// infobar of the window's tabs is read and classified, and becomes a notice
// card, a row of its tab's site information panel, or nothing. Equal
// infobars of several tabs make one notice, and the tab-sharing infobars
// of one profile make one "sharing" notice. Pressing a notice's button,
// following its link or closing it acts on the infobar behind it.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_NOTICES_H_
#define HALVEX_BROWSER_WINDOW_SHELL_NOTICES_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_multi_source_observation.h"
#include "base/scoped_observation.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "components/infobars/core/infobar_manager.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace content {
class WebContents;
}

namespace infobars {
class InfoBar;
}

namespace halvex {

struct ShellSiteInfo;

// What the notices do with an infobar.
enum class NoticeClass : uint8_t {
  kNone = 0,
  kNotice = 1,
  kCritical = 2,
  // One sharing notice per profile; a panel row while the tab is captured.
  kCapture = 3,
  // A row of the tab's site information panel, never a card.
  kPage = 4,
  // Left to the tab's reload watcher.
  kReload = 5,
};

// An action on an infobar.
enum class InfoBarAction : uint8_t {
  kAccept = 0,
  kCancel = 1,
  kLink = 2,
  kLinkPart = 3,
  kDismiss = 4,
  kSharingButton1 = 5,
  kSharingButton2 = 6,
  kSharingButton8 = 7,
};

struct InfoBarButtonInfo {
  std::u16string text;
  std::u16string tooltip;
  bool is_default = false;
  bool enabled = true;
  InfoBarAction action = InfoBarAction::kAccept;
};

// What one infobar says and offers.
struct InfoBarDescription {
  InfoBarDescription();
  InfoBarDescription(const InfoBarDescription&);
  InfoBarDescription& operator=(const InfoBarDescription&);
  ~InfoBarDescription();

  std::u16string text;
  std::u16string link_text;
  InfoBarAction link_action = InfoBarAction::kLink;
  uint64_t link_index = 0;
  std::vector<InfoBarButtonInfo> buttons;
  bool closeable = false;
  // False when the infobar cannot be read.
  bool valid = false;
};

NoticeClass NoticeClassForIdentifier(int32_t identifier);
// The notice card's icon code for an infobar identifier; 0 for others.
int32_t NoticeIconForIdentifier(int32_t identifier);
NoticeClass NoticeClassOf(infobars::InfoBar* infobar);
InfoBarDescription DescribeInfoBar(infobars::InfoBar* infobar);
void RunInfoBarAction(infobars::InfoBar* infobar,
                      InfoBarAction action,
                      uint64_t part_index);

// Whether |tab| is being captured (mirrored) right now.
bool IsTabBeingShared(content::WebContents* tab);

// Panel codes of the notice rows.
enum ShellNoticeRowAction : int32_t {
  kNoticeRowAccept = 22,
  kNoticeRowCancel = 23,
  kNoticeRowLink = 24,
  kNoticeRowDismiss = 25,
  kNoticeRowSharing1 = 26,
  kNoticeRowSharing2 = 27,
  kNoticeRowSharing8 = 28,
};

// One per shell window, which owns it as one of its parts.
class ShellNoticesModel : public ShellWindowPart,
                          public infobars::InfoBarManager::Observer,
                          public MediaStreamCaptureIndicator::Observer {
 public:
  using TabsCallback =
      base::RepeatingCallback<std::vector<content::WebContents*>()>;

  ShellNoticesModel(TabsCallback tabs_callback,
                    base::RepeatingClosure changed_callback);
  ShellNoticesModel(const ShellNoticesModel&) = delete;
  ShellNoticesModel& operator=(const ShellNoticesModel&) = delete;
  ~ShellNoticesModel() override;

  // The notice cards, in display order.
  std::vector<ShellNotice> GetNotices();
  void PressButton(const std::string& id, size_t index);
  void OpenLink(const std::string& id);
  void Close(const std::string& id);
  // Runs the changed callback once, soon, however often called.
  void ScheduleChanged();

  // The notices that concern a page, shown in its site information panel.
  bool HasSiteInfoNotices(content::WebContents* tab);
  void AddSiteInfoRows(content::WebContents* tab, ShellSiteInfo& info);
  // True when |row_id| is a notice row's, whatever happened.
  bool RunSiteInfoAction(content::WebContents* tab,
                         const std::string& row_id,
                         int32_t action);
  // True when at least one of the tab's notices was not seen before.
  bool MarkSeen(content::WebContents* tab);

  // infobars::InfoBarManager::Observer:
  void OnInfoBarAdded(infobars::InfoBar* infobar) override;
  void OnInfoBarRemoved(infobars::InfoBar* infobar, bool animate) override;
  void OnInfoBarReplaced(infobars::InfoBar* old_infobar,
                         infobars::InfoBar* new_infobar) override;
  void OnManagerShuttingDown(infobars::InfoBarManager* manager) override;

  // MediaStreamCaptureIndicator::Observer:
  void OnIsBeingMirroredChanged(content::WebContents* contents,
                                bool is_being_mirrored) override;
  void OnIsCapturingTabChanged(content::WebContents* contents,
                               bool is_capturing_tab) override;

 private:
  struct NoticeEntry {
    NoticeEntry();
    NoticeEntry(NoticeEntry&&);
    NoticeEntry& operator=(NoticeEntry&&);
    ~NoticeEntry();

    std::string id;
    base::WeakPtr<infobars::InfoBar> first;
    std::vector<base::WeakPtr<infobars::InfoBar>> others;
    bool critical = false;
    uint64_t number = 0;
  };
  struct Numbered {
    uint64_t number = 0;
    infobars::InfoBarManager* owner = nullptr;
  };

  std::vector<content::WebContents*> ObservedTabs();
  uint64_t NumberFor(infobars::InfoBar* infobar);
  std::vector<NoticeEntry> BuildEntries();
  // The entry with |id| of a fresh build; false when there is none.
  bool FindEntry(const std::string& id, NoticeEntry* entry);
  void ForgetManager(infobars::InfoBarManager* manager);
  std::vector<infobars::InfoBar*> SiteInfoInfoBars(content::WebContents* tab);
  void RunChanged();

  TabsCallback tabs_callback_;
  base::RepeatingClosure changed_callback_;
  bool change_scheduled_ = false;
  std::map<infobars::InfoBar*, Numbered> infobar_numbers_;
  uint64_t next_number_ = 1;
  std::set<uint64_t> seen_numbers_;
  base::ScopedMultiSourceObservation<infobars::InfoBarManager,
                                     infobars::InfoBarManager::Observer>
      manager_observations_{this};
  scoped_refptr<MediaStreamCaptureIndicator> indicator_;
  base::ScopedObservation<MediaStreamCaptureIndicator,
                          MediaStreamCaptureIndicator::Observer>
      indicator_observation_{this};
  base::WeakPtrFactory<ShellNoticesModel> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_NOTICES_H_
