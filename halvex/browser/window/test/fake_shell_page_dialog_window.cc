/*
 * Lets a test drive a real page-dialog host from a window whose panes, activation and visibility
 * are plain state. A change of panes or an activation is stored first and then passed to the host,
 * which was given this window to ask back. The registry separately maps pages to tabs and windows,
 * so putting a page in a pane does not give it a tab, nor the other way round.
 */
#include "halvex/browser/window/test/fake_shell_page_dialog_window.h"

#include <algorithm>

#include "base/functional/bind.h"

namespace halvex {

namespace {

// The live registry, set and cleared by its constructor and destructor. It lets a window's
// bridge() reach the fake bridges without holding a registry pointer, and has room for one
// registry at a time.
FakeShellPageDialogWindows* g_fake_windows = nullptr;

}  // namespace

FakeShellPageDialogWindow::FakeShellPageDialogWindow(bool with_host) {
  if (with_host) {
    host_ = std::make_unique<ShellPageDialogHost>(this);
  }
}

void FakeShellPageDialogWindow::CreateHost() {
  host_ = std::make_unique<ShellPageDialogHost>(this);
}

FakeShellPageDialogWindow::~FakeShellPageDialogWindow() {
  // host_ is the first member declared, so without this it would be destroyed last, after the
  // panes and other state it can reach through its window pointer.
  host_.reset();
}

std::vector<content::WebContents*>
FakeShellPageDialogWindow::GetVisiblePageContents() {
  return panes_;
}

bool FakeShellPageDialogWindow::MayPageDialogTakeKeys(
    content::WebContents* contents) {
  // Only the first pane qualifies: the left page, or the right one when ShowPanes got no left
  // page. may_take_keys_ starts false, so a test must allow it first.
  return contents && may_take_keys_ && !panes_.empty() &&
         panes_.front() == contents;
}

bool FakeShellPageDialogWindow::IsWidgetActive() {
  return active_;
}

bool FakeShellPageDialogWindow::IsWidgetVisible() {
  return visible_;
}

gfx::NativeWindow FakeShellPageDialogWindow::GetNativeWindow() {
  return &native_window_;
}

ShellPageDialogHost* FakeShellPageDialogWindow::GetPageDialogHost() {
  return host_.get();
}

bool FakeShellPageDialogWindow::RevealBoxPage(content::WebContents* contents) {
  // Only pages given to AddBoxPage can be revealed; for others the page shown before stays.
  if (std::find(box_pages_.begin(), box_pages_.end(), contents) ==
      box_pages_.end()) {
    return false;
  }
  shown_box_page_ = contents;
  return true;
}

base::ScopedClosureRunner FakeShellPageDialogWindow::ShowTabModalUI(
    content::WebContents* contents) {
  // Scopes add up per page: two held on one page give 2, and ending one leaves 1. The weak pointer
  // makes a closure that runs after the window is gone do nothing.
  ++modal_ui_[contents];
  return base::ScopedClosureRunner(base::BindOnce(
      [](base::WeakPtr<FakeShellPageDialogWindow> window,
         content::WebContents* contents) {
        if (window) {
          --window->modal_ui_[contents];
        }
      },
      weak_factory_.GetWeakPtr(), contents));
}

void FakeShellPageDialogWindow::ShowPanes(content::WebContents* left,
                                          content::WebContents* right) {
  panes_.clear();
  if (left) {
    panes_.push_back(left);
  }
  if (right) {
    panes_.push_back(right);
  }
  // Runs after the panes are filled, so a host that asks for the visible pages during the update
  // gets the new ones.
  if (host_) {
    host_->Update();
  }
}

void FakeShellPageDialogWindow::SetActive(bool active) {
  active_ = active;
  if (active && host_) {
    host_->RestoreKeyboard();
  }
}

void FakeShellPageDialogWindow::AddBoxPage(content::WebContents* contents) {
  box_pages_.push_back(contents);
}

int FakeShellPageDialogWindow::modal_ui_count(
    content::WebContents* contents) const {
  auto it = modal_ui_.find(contents);
  return it == modal_ui_.end() ? 0 : it->second;
}

void FakeShellPageDialogWindow::ForgetPage(content::WebContents* contents) {
  panes_.erase(std::remove(panes_.begin(), panes_.end(), contents),
               panes_.end());
  box_pages_.erase(std::remove(box_pages_.begin(), box_pages_.end(), contents),
                   box_pages_.end());
}

void FakeShellPageDialogWindow::DestroyHost() {
  host_.reset();
}

FakeShellPageDialogsBridge* FakeShellPageDialogWindow::bridge() {
  // Null without a live registry or without a host, so callers check it after DestroyHost.
  return g_fake_windows && host_
             ? g_fake_windows->bridges().ForDelegate(host_.get())
             : nullptr;
}

FakeShellPageDialogWindows::FakeShellPageDialogWindows() {
  g_fake_windows = this;
  // bridges_ is a member, so it is built before this registration and destroyed after the
  // destructor has undone it.
  ShellPageDialogWindows::Set(this);
}

FakeShellPageDialogWindows::~FakeShellPageDialogWindows() {
  ShellPageDialogWindows::Set(nullptr);
  g_fake_windows = nullptr;
}

int FakeShellPageDialogWindows::AddTab(content::WebContents* contents,
                                       FakeShellPageDialogWindow* window) {
  const int id = next_tab_id_++;
  // Adding a page again replaces its entry under a new id.
  tabs_[contents] = ShellPageDialogTab{id, window};
  return id;
}

void FakeShellPageDialogWindows::MoveTab(content::WebContents* contents,
                                         FakeShellPageDialogWindow* window) {
  // Changes the window alone, which is what keeps the id; the page should already have been added
  // with AddTab.
  tabs_[contents].window = window;
}

void FakeShellPageDialogWindows::RemoveTab(content::WebContents* contents) {
  tabs_.erase(contents);
}

int FakeShellPageDialogWindows::tab_id(content::WebContents* contents) const {
  auto it = tabs_.find(contents);
  // 0 can stand for "no tab" because ids start at 1.
  return it == tabs_.end() ? 0 : it->second.tab_id;
}

std::optional<ShellPageDialogTab> FakeShellPageDialogWindows::FindTab(
    content::WebContents* contents) {
  auto it = tabs_.find(contents);
  if (it == tabs_.end()) {
    // No value means the page has no tab, which differs from a tab whose window is null.
    return std::nullopt;
  }
  return it->second;
}

std::optional<ShellPageDialogWindow*>
FakeShellPageDialogWindows::GetLastActiveWindow() {
  return last_active_;
}

}  // namespace halvex
