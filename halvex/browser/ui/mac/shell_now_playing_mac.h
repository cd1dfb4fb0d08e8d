// The sidebar's now-playing line: the page that started playing sound last,
// with its site, three sound bars while it plays, a play/pause button, a
// picture-in-picture button for pages with video and a count button that
// lists the other pages. A click on the line goes to the page; the host
// turns the three blocks into window calls.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_NOW_PLAYING_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_NOW_PLAYING_MAC_H_

#include <array>
#include <cstdint>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_view.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

// Three small bars that rise and fall while sound plays (and motion is not
// reduced); accent-coloured while playing.
class HalvexSoundBars : public NSView {
 public:
  explicit HalvexSoundBars(NSRect frame = NSRect{});
  ~HalvexSoundBars() override;

  bool playing() const { return playing_; }
  void setPlaying(bool playing);
  CALayer* bar(size_t i) const { return bars_[i].get(); }

  // NSView:
  bool isFlipped() const override { return false; }
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  std::array<mac::Strong<CALayer>, 3> bars_;
  bool playing_ = false;
};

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
  // The count button: a menu of every listed page.
  void countClicked();
  // An item of that menu: goes to its page while the page is still listed.
  void menuChosen(NSMenuItem* item);
  // The context menu's "Go to This Page".
  void backClicked() { choose(0); }
  // The context menu; none for an empty list.
  mac::Strong<NSMenu> menuForEvent(NSEvent* event);
  // The count button's menu as it would pop up now.
  mac::Strong<NSMenu> countMenu();

  NSTextField* textField() const { return text_.get(); }
  HalvexSoundBars* bars() const { return bars_.get(); }
  NSButton* countButton() const { return count_.get(); }
  NSButton* playButton() const { return play_button_.get(); }
  NSButton* pipButton() const { return pip_button_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;
  void viewDidMoveToWindow() override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  void rightMouseDown(NSEvent* event) override;
  bool accessibilityPerformPress() override;
  bool accessibilityIsIgnored() const override { return false; }
  bool performAction(SEL action, NSObject* sender) override;

 private:
  // A borderless image-only button showing "pause.fill", sending `action`
  // to the line.
  mac::Strong<NSButton> button(SEL action);

  std::vector<ShellNowPlaying> items_;
  mac::Strong<HalvexSoundBars> bars_;
  mac::Strong<NSTextField> text_;
  mac::Strong<NSButton> count_;
  mac::Strong<NSButton> play_button_;
  mac::Strong<NSButton> pip_button_;
  bool pressed_ = false;
  TabBlock chosen_;
  TabBlock play_pause_;
  TabBlock pip_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_NOW_PLAYING_MAC_H_
