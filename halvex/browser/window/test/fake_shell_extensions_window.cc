/*
 * Notes the extension calls made for one active adapter in a single ordered list of strings. A
 * call naming a null or other adapter is dropped without a trace, so a test sets the active
 * adapter first. The stored card and bubble replace each other, so at most one is held; a shortcut
 * update names no adapter and is only counted.
 */
#include "halvex/browser/window/test/fake_shell_extensions_window.h"

#include <memory>

#include "base/strings/utf_string_conversions.h"
#include "ui/views/view.h"

namespace halvex {

FakeShellExtensionsWindow::FakeShellExtensionsWindow() {
  views::Widget::InitParams params;
  params.bounds = gfx::Rect(100, 50, 1200, 800);
  widget_.Init(std::move(params));
  widget_.Show();
  auto page_view = std::make_unique<views::View>();
  // The view reaches the right and bottom edges of the 1200 by 800 bounds above: 240 + 960 = 1200
  // and 44 + 756 = 800.
  page_view->SetBounds(240, 44, 960, 756);
  // The root view owns the page view; page_view_ only points at it, so RemovePageView drops the
  // pointer and not the view.
  page_view_ = widget_.GetRootView()->AddChildView(std::move(page_view));
}

FakeShellExtensionsWindow::~FakeShellExtensionsWindow() = default;

// Matches prefixes, so "ShowExtensionInstall" counts both the installed and the confirm calls, and
// an empty prefix counts every call.
int FakeShellExtensionsWindow::Count(const std::string& prefix) const {
  int count = 0;
  for (const std::string& call : calls_) {
    if (call.starts_with(prefix)) {
      ++count;
    }
  }
  return count;
}

bool FakeShellExtensionsWindow::IsExtensionsAdapterActive(
    const ShellBrowserWindow* adapter) const {
  return IsActive(adapter);
}

views::Widget* FakeShellExtensionsWindow::GetExtensionsWidget() const {
  return &widget_;
}

views::View* FakeShellExtensionsWindow::GetExtensionsPageView() const {
  return page_view_;
}

void FakeShellExtensionsWindow::OnExtensionsChanged(
    ShellBrowserWindow* adapter) {
  if (IsActive(adapter)) {
    calls_.push_back("OnExtensionsChanged");
  }
}

void FakeShellExtensionsWindow::CloseExtensionsMenu(
    ShellBrowserWindow* adapter) {
  if (IsActive(adapter)) {
    calls_.push_back("CloseExtensionsMenu");
  }
}

void FakeShellExtensionsWindow::ShowExtensionInstalled(
    ShellBrowserWindow* adapter,
    const ShellExtensionInstalledInfo& info) {
  if (!IsActive(adapter) || !can_show_cards_) {
    // Leaves before anything is cleared or recorded, so an earlier card or bubble stays.
    return;
  }
  card_.reset();
  bubble_ = info;
  calls_.push_back("ShowExtensionInstalled " + base::UTF16ToUTF8(info.title));
}

bool FakeShellExtensionsWindow::ShowExtensionInstallConfirm(
    ShellBrowserWindow* adapter,
    const ShellExtensionConfirm& confirm) {
  if (!IsActive(adapter) || !can_show_cards_) {
    return false;
  }
  bubble_.reset();
  card_ = confirm;
  calls_.push_back("ShowExtensionInstallConfirm " +
                   base::UTF16ToUTF8(confirm.title));
  return true;
}

void FakeShellExtensionsWindow::CloseExtensionInstalled(
    ShellBrowserWindow* adapter) {
  // can_show_cards_ plays no part here: a close is recorded even when cards cannot be shown or
  // none is held.
  if (!IsActive(adapter)) {
    return;
  }
  card_.reset();
  bubble_.reset();
  calls_.push_back("CloseExtensionInstalled");
}

void FakeShellExtensionsWindow::UpdateExtensionShortcuts() {
  ++shortcut_updates_;
}

}  // namespace halvex
