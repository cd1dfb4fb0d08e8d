// A page overlay delegate that records every report as a line of text.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_OVERLAY_DELEGATE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_OVERLAY_DELEGATE_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/window/shell_view_delegates.h"

namespace halvex {

// The reports end up in Log as one line each, and a test collects them with Take. Card and folding
// reports also run a callback, if one is set, after their line is written, so lines caused by the
// callback come later in the log.
class FakeShellPageOverlayDelegate : public ShellPageOverlayDelegate {
 public:
  void OnBoxAction(int action, int tab_id) override {
    Log("box " + std::to_string(action) + " " + std::to_string(tab_id));
  }
  ShellContextMenuSource* GetMenuSource() override { return menu_source_; }
  void OnBoxCardMoved(const gfx::Size& wanted_size, bool done) override {
    // A size of 320 by 200 with `done` set gives "card 320x200 done".
    Log("card " + std::to_string(wanted_size.width()) + "x" +
        std::to_string(wanted_size.height()) + (done ? " done" : ""));
    // Running a null callback would crash, and both callbacks are null until set.
    if (on_card_moved_) {
      on_card_moved_.Run(wanted_size, done);
    }
  }
  void OnBoxFolding(bool folding) override {
    Log(folding ? "folding" : "folded");
    if (on_folding_) {
      on_folding_.Run(folding);
    }
  }
  // Tab first, then action, the reverse of the "box" line: tab 7 with action 1 gives "zoom 7 1"
  // here but "box 1 7" there.
  void OnZoomNoticeAction(int tab_id, int action) override {
    Log("zoom " + std::to_string(tab_id) + " " + std::to_string(action));
  }
  void OnFindTextChanged(const std::u16string& text) override {
    Log("text " + base::UTF16ToUTF8(text));
  }
  void OnFindNext(bool forward) override { Log(forward ? "next" : "previous"); }
  void OnFindBarClosed() override { Log("closed"); }
  void OnFindBarFolded(bool folded) override {
    // OnBoxFolding(false) writes "folded" too, so that line alone does not tell which of the two
    // reports came.
    Log(folded ? "folded" : "unfolded");
  }
  void OnToastAction(int serial) override {
    Log("action " + std::to_string(serial));
  }
  void OnToastHovered(int serial, bool hovered) override {
    Log("hovered " + std::to_string(serial) + (hovered ? " on" : " off"));
  }
  void OnToastShown(int serial) override {
    Log("shown " + std::to_string(serial));
  }
  void OnPageDrop(int zone_kind,
                  const std::vector<ShellRow>& rows,
                  const std::u16string& url_text) override {
    std::string line = "drop " + std::to_string(zone_kind);
    // Rows keep their order, and the URL is added only if there is one: zone 2 with tabs 4 and 7
    // gives "drop 2 tab 4 tab 7".
    for (const ShellRow& row : rows) {
      line += " tab " + std::to_string(row.tab_id);
    }
    if (!url_text.empty()) {
      line += " " + base::UTF16ToUTF8(url_text);
    }
    Log(line);
  }
  void ReturnKeysFromOverlay(int reason) override {
    Log("keys back " + std::to_string(reason));
  }

  // Hands over the lines and leaves the log empty, so each call returns only what came since the
  // one before.
  std::vector<std::string> Take() { return std::exchange(log_, {}); }

  void set_menu_source(ShellContextMenuSource* source) {
    menu_source_ = source;
  }
  // Runs inside the reports, as a shell window answering with a record.
  void set_on_folding(base::RepeatingCallback<void(bool)> callback) {
    on_folding_ = std::move(callback);
  }
  // Replaces the earlier callback; a null one turns the answer off.
  void set_on_card_moved(
      base::RepeatingCallback<void(const gfx::Size&, bool)> callback) {
    on_card_moved_ = std::move(callback);
  }

 private:
  // Not owned: whoever sets it must keep it alive while views may ask for it.
  ShellContextMenuSource* menu_source_ = nullptr;
  base::RepeatingCallback<void(bool)> on_folding_;
  base::RepeatingCallback<void(const gfx::Size&, bool)> on_card_moved_;
  void Log(std::string line) { log_.push_back(std::move(line)); }
  std::vector<std::string> log_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_OVERLAY_DELEGATE_H_
