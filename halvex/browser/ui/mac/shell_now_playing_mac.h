// The sidebar's now-playing line: the page that started playing sound last,
// with its site. A click on the line goes to the page; the host turns the
// three blocks into window calls.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_NOW_PLAYING_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_NOW_PLAYING_MAC_H_

#include <cstdint>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class HalvexNowPlayingLine : public NSView {
 public:
  using TabBlock = base::RepeatingCallback<void(int32_t tab_id)>;

  explicit HalvexNowPlayingLine(NSRect frame = NSRect{});
  ~HalvexNowPlayingLine() override;

  // Go to a page; play or pause it; picture in picture for it. Each gets a
  // `tab_id` of the list.
  void setChosen(TabBlock block) { chosen_ = std::move(block); }
  void setPlayPause(TabBlock block) { play_pause_ = std::move(block); }
  void setPictureInPicture(TabBlock block) { pip_ = std::move(block); }

  // Keeps the list; the first record is the one shown. An empty list
  // leaves the texts as they were (the host hides the line).
  void setItems(const std::vector<ShellNowPlaying>& items);
  const std::vector<ShellNowPlaying>& items() const { return items_; }
  bool hasItems() const { return !items_.empty(); }

  // Goes to the page at `index` of the list; nothing past its end.
  void choose(size_t index);
  // Play or pause, and picture in picture, for the first page.
  void playClicked();
  void pipClicked();

  NSTextField* textField() const { return text_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  bool accessibilityPerformPress() override;
  bool accessibilityIsIgnored() const override { return false; }

 private:
  std::vector<ShellNowPlaying> items_;
  mac::Strong<NSTextField> text_;
  bool pressed_ = false;
  TabBlock chosen_;
  TabBlock play_pause_;
  TabBlock pip_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_NOW_PLAYING_MAC_H_
