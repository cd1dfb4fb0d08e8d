#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "halvex/browser/window/shell_view_delegates.h"

namespace halvex {

namespace {

constexpr double kListWidth = 360;
constexpr double kLineHeight = 24;
constexpr double kPadding = 8;
constexpr double kMaxListHeight = 420;

}  // namespace

HalvexDownloadsPresenter::HalvexDownloadsPresenter() = default;

HalvexDownloadsPresenter::~HalvexDownloadsPresenter() {
  if (popup_) {
    // Going away is no user's closing: nobody is told.
    popup_->setClosed(base::RepeatingClosure());
    popup_->close();
  }
}

bool HalvexDownloadsPresenter::HasAnything() const {
  return !downloads_.items.empty() || !downloads_.unfinished.empty();
}

bool HalvexDownloadsPresenter::isShown() const {
  return popup_ && popup_->isShown();
}

void HalvexDownloadsPresenter::setDownloads(const ShellDownloads& downloads) {
  downloads_ = downloads;
  if (!isShown()) {
    return;
  }
  if (!HasAnything()) {
    closeList();
    return;
  }
  popup_->setHeight(FillList());
}

double HalvexDownloadsPresenter::FillList() {
  for (const auto& line : lines_) {
    line->removeFromSuperview();
  }
  lines_.clear();
  NSView* content = popup_->content();
  double y = kPadding;
  auto add = [&](const std::u16string& text) {
    mac::Strong<NSTextField> line = NSTextField::labelWithString(text);
    line->setFont(NSFont::systemFontOfSize(13));
    line->setLineBreakMode(NSLineBreakByTruncatingMiddle);
    line->setFrame(
        NSMakeRect(kPadding * 2, y, kListWidth - kPadding * 4, kLineHeight));
    content->addSubview(line.get());
    lines_.push_back(std::move(line));
    y += kLineHeight;
  };
  for (const ShellDownloadItem& item : downloads_.items) {
    add(item.name);
  }
  for (const ShellDownloadItem& item : downloads_.unfinished) {
    add(item.name);
  }
  return std::min(y + kPadding, kMaxListHeight);
}

void HalvexDownloadsPresenter::showFromView(NSView* anchor) {
  if (isShown() || !HasAnything() || !anchor || !anchor->window()) {
    return;
  }
  if (!popup_) {
    popup_ = mac::Make<HalvexBarPopup>();
    popup_->setWidth(kListWidth);
    popup_->setClosed(base::BindRepeating(
        [](mac::Weak<HalvexDownloadsPresenter> weak) {
          if (HalvexDownloadsPresenter* presenter = weak.get()) {
            presenter->ListClosed();
          }
        },
        mac::Weak<HalvexDownloadsPresenter>(this)));
  }
  if (delegate_) {
    delegate_->MarkDownloadsSeen();
  }
  // Marking them seen may have sent a new record, or detached us.
  if (!HasAnything() || !anchor->window()) {
    return;
  }
  popup_->showAbove(anchor, FillList());
  if (delegate_ && isShown()) {
    delegate_->SetDownloadsListShown(true);
  }
}

void HalvexDownloadsPresenter::toggleFromView(NSView* anchor) {
  if (isShown()) {
    closeList();
  } else {
    showFromView(anchor);
  }
}

void HalvexDownloadsPresenter::closeList() {
  if (isShown()) {
    popup_->close();
  }
}

void HalvexDownloadsPresenter::ListClosed() {
  if (delegate_) {
    delegate_->SetDownloadsListShown(false);
  }
}

}  // namespace halvex
