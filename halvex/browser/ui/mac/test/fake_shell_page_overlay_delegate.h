// A page overlay delegate that records every report as a line of text.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_OVERLAY_DELEGATE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_OVERLAY_DELEGATE_H_

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/window/shell_view_delegates.h"

namespace halvex {

class FakeShellPageOverlayDelegate : public ShellPageOverlayDelegate {
 public:
  void OnBoxAction(int action, int tab_id) override {}
  ShellContextMenuSource* GetMenuSource() override { return nullptr; }
  void OnBoxCardMoved(const gfx::Size& wanted_size, bool done) override {}
  void OnBoxFolding(bool folding) override {}
  void OnZoomNoticeAction(int tab_id, int action) override {
    Log("zoom " + std::to_string(tab_id) + " " + std::to_string(action));
  }
  void OnFindTextChanged(const std::u16string& text) override {
    Log("text " + base::UTF16ToUTF8(text));
  }
  void OnFindNext(bool forward) override { Log(forward ? "next" : "previous"); }
  void OnFindBarClosed() override { Log("closed"); }
  void OnFindBarFolded(bool folded) override {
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

  std::vector<std::string> Take() { return std::exchange(log_, {}); }

 private:
  void Log(std::string line) { log_.push_back(std::move(line)); }
  std::vector<std::string> log_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_OVERLAY_DELEGATE_H_
