// The overview of pages: a strip of page cards over the bottom of the
// window, as the plain overview of the active space or as the cycle
// overlay of tab cycling with one card marked as the target. This is its
// model side: it builds the cards from the sidebar rows, sends them to the
// native overview and hears the user's choice.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_OVERVIEW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_OVERVIEW_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/timer/timer.h"
#include "halvex/browser/window/shell_sidebar_rows.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

class SkBitmap;
class TabStripModel;
class ThumbnailImage;

namespace content {
class RenderFrameHost;
}

namespace halvex {

class LibraryModel;
class ShellOverviewBridge;

// One space taking part in tab cycling.
struct ShellCycleSection {
  ShellCycleSection();
  ShellCycleSection(const ShellCycleSection&);
  ShellCycleSection& operator=(const ShellCycleSection&);
  ~ShellCycleSection();

  std::string space_id;
  TabStripModel* tab_strip = nullptr;
  // The space's heading; none when a single space is cycled.
  std::optional<ShellOverviewGroup> group;
};

// The cards of one space in sidebar order: favorites with an open tab (and
// their split partners), then the plain tabs. The placeholder and the
// Temporary Box pages get none; a tab reached twice keeps its first card.
// The favicons of the cards are added to `favicons`.
std::vector<ShellOverviewCard> BuildOverviewCards(
    const LibraryModel& library,
    const std::string& space_id,
    TabStripModel* tab_strip,
    const ShellFaviconLookup& favicon_for_url,
    std::map<std::string, gfx::Image>& favicons);

// The thumbnail of one card: the page state it was made for and whether a
// picture was asked for that state.
struct ShellOverviewThumbnail {
  ShellOverviewThumbnail();
  ShellOverviewThumbnail(const ShellOverviewThumbnail&);
  ShellOverviewThumbnail& operator=(const ShellOverviewThumbnail&);
  ~ShellOverviewThumbnail();

  int64_t serial = 0;
  GURL url;
  base::WeakPtr<content::RenderFrameHost> frame;
  scoped_refptr<ThumbnailImage> stored;
  bool visible = false;
  bool requested = false;
};

// Whether the tab at `index` is shown in its window: the active tab or its
// split partner.
bool IsTabShownInStrip(TabStripModel* tab_strip, int index);

class ShellOverview : public ShellOverviewDelegate, public ShellWindowPart {
 public:
  // `choose_tab` hears a chosen card, `dismissed` a dismissal without one.
  ShellOverview(LibraryModel* library,
                base::RepeatingCallback<void(int)> choose_tab,
                base::RepeatingClosure dismissed);
  ShellOverview(const ShellOverview&) = delete;
  ShellOverview& operator=(const ShellOverview&) = delete;
  ~ShellOverview() override;

  // The native overview; null before and after the window's views exist.
  void SetView(ShellOverviewBridge* view);
  bool IsShown() const;

  // The plain overview of a space; it does not open on a space without
  // cards.
  void Show(const std::string& space_id,
            TabStripModel* tab_strip,
            const ShellFaviconLookup& favicon_for_url,
            bool take_keys);
  void Hide();
  // Rebuilds the shown plain overview's cards, keeping the thumbnails; a
  // rebuild without cards hides it as a dismissal.
  void RefreshCards(const std::string& space_id,
                    TabStripModel* tab_strip,
                    const ShellFaviconLookup& favicon_for_url);
  // The cycle overlay over `sections`, with `target_tab_id` marked when it
  // is among the cards.
  void ShowCycle(const std::vector<ShellCycleSection>& sections,
                 const ShellFaviconLookup& favicon_for_url,
                 int target_tab_id);
  // Rebuilds the shown cycle overlay's cards, keeping its target and the
  // thumbnails; a rebuild without cards hides it as a dismissal.
  void RefreshCycle(const std::vector<ShellCycleSection>& sections,
                    const ShellFaviconLookup& favicon_for_url);
  void SetTarget(int tab_id);

  int target_tab_id() const { return target_tab_id_; }
  const std::vector<ShellOverviewCard>& cards() const { return cards_; }
  const std::vector<ShellOverviewGroup>& groups() const { return groups_; }

  // Starts the next thumbnail capture of the cards on screen, if any.
  void PumpThumbnails();
  const std::map<int32_t, ShellOverviewThumbnail>& thumbnails() const {
    return thumbnails_;
  }
  bool capturing() const { return capturing_; }

  // ShellOverviewDelegate:
  void ChooseTab(int tab_id) override;
  void ReportViewport(const std::vector<int>& tab_ids) override;
  void DismissFromUser() override;

 private:
  void MarkTarget(int tab_id);
  void SendCards();
  // The cards of `sections`, with a heading per space when there are two
  // or more.
  void BuildCycleCards(const std::vector<ShellCycleSection>& sections,
                       const ShellFaviconLookup& favicon_for_url,
                       std::vector<ShellOverviewCard>& cards,
                       std::vector<ShellOverviewGroup>& groups,
                       std::map<std::string, gfx::Image>& favicons) const;
  // A refresh found no cards: gone as if dismissed.
  void HideAfterEmptyRefresh();
  // Forgets every thumbnail state; replies still on their way are dropped.
  void ResetThumbnails();
  // The reply of the capture made under `serial`; an empty bitmap when it
  // failed.
  void OnThumbnailCaptured(int tab_id, int64_t serial, const SkBitmap& bitmap);
  // The capture made under `serial` took too long: go on without it.
  void OnCaptureLimit(int64_t serial);
  void StartCapture(int tab_id, ShellOverviewThumbnail& state);

  LibraryModel* const library_;
  base::RepeatingCallback<void(int)> choose_tab_;
  base::RepeatingClosure dismissed_;
  ShellOverviewBridge* view_ = nullptr;
  std::vector<ShellOverviewCard> cards_;
  std::vector<ShellOverviewGroup> groups_;
  int target_tab_id_ = 0;
  std::map<std::string, gfx::Image> favicons_;
  std::vector<int> viewport_;
  std::map<int32_t, ShellOverviewThumbnail> thumbnails_;
  int64_t capture_serial_ = 0;
  bool capturing_ = false;
  // The serial of the capture in flight; only its reply ends it.
  int64_t in_flight_serial_ = 0;
  base::OneShotTimer capture_limit_timer_;
  base::WeakPtrFactory<ShellOverview> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_OVERVIEW_H_
