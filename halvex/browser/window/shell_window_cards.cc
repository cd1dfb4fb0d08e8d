// The import card over the window and the notice with the result of an
// import.
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/ui/browser.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/import/shell_browser_importer.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"

namespace halvex {

namespace {

// The name given to the widget, by which the card can be told from the window's other widgets.
constexpr char kImportWidgetName[] = "HalvexImport";
// Each import result uses this one id, so a second import replaces the first one's notice instead
// of adding another.
constexpr char kImportDoneId[] = "shell.import.done";

// A non-empty message alone marks a failure, and the counts are then ignored. On success the
// favorites count is shown even at zero, while the history part is dropped at zero: 12 favorites
// and 0 history items read "Imported 12 favorites from ...".
ShellNotice ImportResultNotice(const ShellImportResult& result) {
  ShellNotice notice;
  notice.id = kImportDoneId;
  notice.icon = 0;
  notice.closeable = true;
  notice.progress = -1;
  const std::u16string& source = result.label;
  if (!result.message.empty()) {
    notice.critical = true;
    notice.text =
        Localized(u"Could not import from " + source + u": " + result.message,
                  u"没能从 " + source + u" 导入：" + result.message);
    return notice;
  }
  const std::u16string favorites = base::NumberToString16(result.favorites);
  const std::u16string history = base::NumberToString16(result.history);
  if (result.history != 0) {
    notice.text =
        Localized(u"Imported " + favorites + u" favorites and " + history +
                      u" history items from " + source + u".",
                  u"已从 " + source + u" 导入 " + favorites + u" 个收藏和 " +
                      history + u" 条浏览历史。");
  } else {
    notice.text = Localized(
        u"Imported " + favorites + u" favorites from " + source + u".",
        u"已从 " + source + u" 导入 " + favorites + u" 个收藏。");
  }
  // The button needs a space to show, so a result that names none gets a notice without buttons.
  if (!result.space_id.empty()) {
    ShellNoticeButton show;
    show.text = Localized(u"Show in Sidebar", u"在侧栏中显示");
    show.primary = false;
    show.enabled = true;
    notice.buttons = {show};
  }
  return notice;
}

}  // namespace

// Keeps at most one card per window: a second call brings the open one forward and asks the
// neighbours for nothing.
void ShellWindow::ShowImport() {
  if (is_popup() || !widget_) {
    return;
  }
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return;
  }
  if (import_widget_) {
    import_widget_->Activate();
    if (import_card_) {
      import_card_->FocusPage();
    }
    return;
  }
  // The close callback holds the window weakly, so a card that runs it after the window is gone
  // does nothing.
  std::unique_ptr<ShellPageCard> card =
      ShellWindowNeighbours::Get()->CreateImportCard(
          browser->profile(), this,
          base::BindRepeating(&ShellWindow::CloseImport,
                              weak_factory_.GetWeakPtr()));
  // Nothing has been stored yet, so a refused card leaves the window as it was and a later call
  // can try again.
  if (!card) {
    return;
  }
  import_delegate_ = std::make_unique<views::WidgetDelegate>();
  import_card_ = import_delegate_->SetContentsView(std::move(card));
  import_widget_ = std::make_unique<views::Widget>();
  // The client owns the widget here, so it lives until ReleaseImport() resets the pointer. The
  // parent keeps it above the window.
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.name = kImportWidgetName;
  params.bounds =
      CenteredCardBounds(widget_->GetWindowBoundsInScreen(), kImportCardLimit);
  params.parent = widget_.get();
  params.corner_radius = GetPlatformWindowCornerRadius();
  params.delegate = import_delegate_.get();
  import_widget_->Init(std::move(params));
  import_widget_->Show();
  import_card_->FocusPage();
}

// Two requests before the task runs post two releases; the second finds no card and returns.
void ShellWindow::CloseImport() {
  if (!import_card_) {
    return;
  }
  // The card asking is deleted by the release: it happens later.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ShellWindow::ReleaseImport, weak_factory_.GetWeakPtr()));
}

void ShellWindow::ReleaseImport() {
  if (!import_card_) {
    return;
  }
  // The raw pointer goes first, as the widget's view tree owns the card. The widget goes before
  // the delegate, which it knows only by a raw pointer.
  import_card_ = nullptr;
  import_widget_.reset();
  import_delegate_.reset();
}

void ShellWindow::OnImportFinished(const ShellImportResult& result) {
  // A later import's notice goes to the end of the list.
  SetWindowNotice(kImportDoneId, std::nullopt);
  // The old notice must be removed first: setting the same id over it would not move it.
  // UpdateNotices() then shows both changes at once.
  SetWindowNotice(kImportDoneId, ImportResultNotice(result));
  UpdateNotices();
}

}  // namespace halvex
