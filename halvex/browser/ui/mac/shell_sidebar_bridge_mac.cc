#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "ui/views/widget/widget.h"

namespace halvex {

// Host view.

ShellSidebarHostView::ShellSidebarHostView(
    NSView* container,
    base::RepeatingCallback<bool()> may_take_keys,
    base::RepeatingClosure take_keys,
    base::RepeatingClosure give_keys_back,
    base::OnceCallback<void(ShellSidebarHostView*)> on_destroyed)
    : native_view_(std::make_unique<ShellNativeViewMac>(container)),
      may_take_keys_(std::move(may_take_keys)),
      take_keys_(std::move(take_keys)),
      give_keys_back_(std::move(give_keys_back)),
      on_destroyed_(std::move(on_destroyed)) {
  SetFocusBehavior(FocusBehavior::ALWAYS);
}

ShellSidebarHostView::~ShellSidebarHostView() {
  if (on_destroyed_) {
    std::move(on_destroyed_).Run(this);
  }
  may_take_keys_.Reset();
  take_keys_.Reset();
  give_keys_back_.Reset();
  Detach();
  native_view_.reset();
}

NSView* ShellSidebarHostView::container() const {
  return native_view_->view();
}

const char* ShellSidebarHostView::GetClassName() const {
  return "ShellSidebarHostView";
}

void ShellSidebarHostView::AddedToWidget() {
  NativeViewHost::AddedToWidget();
  if (!native_view()) {
    Attach(native_view_.get());
  }
}

void ShellSidebarHostView::OnFocus() {
  NativeViewHost::OnFocus();
  if (may_take_keys_.Run()) {
    take_keys_.Run();
    return;
  }
  // Focus came some other way: the page gets the keyboard back once the
  // focus change has settled.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                           give_keys_back_);
}

// Bridge.

ShellSidebarBridgeMac::ShellSidebarBridgeMac(ShellSidebarDelegate* delegate)
    : content_(mac::Make<HalvexSidebarContent>(delegate)),
      container_(mac::Make<HalvexSidebarContainer>(content_.get())) {}

ShellSidebarBridgeMac::~ShellSidebarBridgeMac() {
  content_->detachDelegate();
  // A scheduled slide back retains the container; it has nothing left to do.
  container_->cancelSlideBacks();
  weak_factory_.InvalidateWeakPtrs();
  host_view_ = nullptr;
}

views::View* ShellSidebarBridgeMac::CreateHostView() {
  auto* host = new ShellSidebarHostView(
      container_.get(),
      base::BindRepeating(
          [](const base::WeakPtr<ShellSidebarBridgeMac>& bridge) {
            return bridge && bridge->MayTakeKeys();
          },
          weak_factory_.GetWeakPtr()),
      // Bound weakly as well: the widget, and with it the host, outlives
      // the bridge, and a focus change during teardown must not reach it.
      base::BindRepeating(
          [](const base::WeakPtr<ShellSidebarBridgeMac>& bridge) {
            if (bridge) {
              bridge->TakeKeys();
            }
          },
          weak_factory_.GetWeakPtr()),
      base::BindRepeating(&ShellSidebarBridgeMac::GiveKeysBack,
                          weak_factory_.GetWeakPtr()),
      base::BindOnce(&ShellSidebarBridgeMac::ForgetHostView,
                     weak_factory_.GetWeakPtr()));
  host_view_ = host;
  return host;
}

bool ShellSidebarBridgeMac::MayTakeKeys() {
  return content_->focusIsFromTab();
}

void ShellSidebarBridgeMac::GiveKeysBack() {
  content_->giveKeysBack();
}

void ShellSidebarBridgeMac::ForgetHostView(ShellSidebarHostView* host) {
  if (host_view_ == host) {
    host_view_ = nullptr;
  }
}

void ShellSidebarBridgeMac::SetDownloadsDelegate(
    ShellDownloadsDelegate* delegate) {
  content_->setDownloadsDelegate(delegate);
}

void ShellSidebarBridgeMac::SetNoticesDelegate(ShellNoticesDelegate* delegate) {
  content_->setNoticesDelegate(delegate);
}

void ShellSidebarBridgeMac::SetPinned(bool pinned) {
  container_->setPinned(pinned);
}

void ShellSidebarBridgeMac::SetHeldOut(bool held_out) {
  container_->setHeldOut(held_out);
}

void ShellSidebarBridgeMac::SetLibraryCollapsed(bool library, bool tabs) {
  content_->setLibraryCollapsed(library, tabs);
}

void ShellSidebarBridgeMac::SetSpaceRows(
    const std::vector<ShellSpaceRow>& rows) {
  content_->setSpaceRows(rows);
}

void ShellSidebarBridgeMac::SetPrivateMode(const ShellPrivateMode& mode) {
  content_->setPrivateMode(mode);
}

void ShellSidebarBridgeMac::SetEntryRows(const std::vector<ShellRow>& entries,
                                         const std::vector<ShellRow>& tabs) {
  content_->setEntryRows(entries, tabs);
}

void ShellSidebarBridgeMac::SetFavicons(
    const std::map<std::string, gfx::Image>& icons) {
  content_->setFavicons(icons);
}

void ShellSidebarBridgeMac::SetDownloads(const ShellDownloads& downloads) {
  content_->setDownloads(downloads);
}

void ShellSidebarBridgeMac::SetNotices(const std::vector<ShellNotice>& notices,
                                       bool expanded) {
  content_->setNotices(ShellNotices{notices, expanded});
}

void ShellSidebarBridgeMac::SetNowPlaying(
    const std::vector<ShellNowPlaying>& pages) {
  content_->setNowPlaying(pages);
}

void ShellSidebarBridgeMac::SetDeviceLayer(const ShellDeviceLayer& layer) {
  content_->setDeviceLayer(layer);
}

void ShellSidebarBridgeMac::RevealEntry(const std::string& entry_id) {
  content_->revealEntry(entry_id);
}

void ShellSidebarBridgeMac::BeginRenameEntry(const std::string& entry_id) {
  content_->beginRenameEntry(entry_id);
}

void ShellSidebarBridgeMac::Reveal() {
  container_->reveal();
}

void ShellSidebarBridgeMac::ShowEntryEditor(const std::string& entry_id) {
  content_->showEntryEditor(entry_id);
}

bool ShellSidebarBridgeMac::ShowConfirmation(
    const ShellSidebarConfirmation& question) {
  return content_->showConfirmation(&question);
}

void ShellSidebarBridgeMac::ShowDownloadsList() {
  content_->showDownloadsList();
}

bool ShellSidebarBridgeMac::ShowNewSpaceForm(const ShellSpaceForm& form) {
  content_->showNewSpaceForm(&form);
  return true;
}

bool ShellSidebarBridgeMac::CanPin() {
  return true;
}

bool ShellSidebarBridgeMac::HasKeys() {
  return content_->hasKeys();
}

void ShellSidebarBridgeMac::ClearSelection() {
  content_->clearSelection();
}

std::vector<ShellRow> ShellSidebarBridgeMac::GetKeyboardSelection() {
  return content_->keyboardSelection();
}

bool ShellSidebarBridgeMac::TakeKeys() {
  container_->reveal();
  return content_->takeKeys();
}

bool ShellSidebarBridgeMac::HitTest(const gfx::Point& point) {
  if (!host_view_ || !host_view_->GetWidget() || !host_view_->GetVisible()) {
    return false;
  }
  gfx::Point local = point;
  views::View::ConvertPointToTarget(host_view_->GetWidget()->GetRootView(),
                                    host_view_, &local);
  if (!host_view_->GetLocalBounds().Contains(local)) {
    return false;
  }
  return container_->takesPoint(
      NSPoint{static_cast<double>(local.x()), static_cast<double>(local.y())});
}

std::unique_ptr<ShellSidebarBridge> CreateShellSidebarBridgeMac(
    ShellSidebarDelegate* delegate) {
  return std::make_unique<ShellSidebarBridgeMac>(delegate);
}

}  // namespace halvex
