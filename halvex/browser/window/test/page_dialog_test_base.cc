/*
 * Makes real WebContentsImpl pages, enters them in the tab registry and takes both apart again in
 * a fixed order. pages_ owns the pages and the tests hold raw pointers, valid until DestroyPage or
 * TearDown. Tab ids from the registry link a page to its card in a window's bridge.
 */
#include "halvex/browser/window/test/page_dialog_test_base.h"

#include <algorithm>

#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"

namespace halvex {

PageDialogTestBase::PageDialogTestBase()
    : window_(std::make_unique<FakeShellPageDialogWindow>()),
      other_window_(std::make_unique<FakeShellPageDialogWindow>()) {}

PageDialogTestBase::~PageDialogTestBase() = default;

void PageDialogTestBase::TearDown() {
  // Families end their requests when their pages go; pages go first, while
  // the test's own members still exist.
  while (!pages_.empty()) {
    DestroyPage(pages_.back().get());
  }
  // Tasks posted by the dying pages run while both windows still exist; the second run drains what
  // the windows leave.
  task_environment_.RunUntilIdle();
  window_.reset();
  other_window_.reset();
  task_environment_.RunUntilIdle();
}

content::WebContents* PageDialogTestBase::AddPage(
    const std::string& url,
    FakeShellPageDialogWindow* window,
    const gfx::Rect& bounds) {
  auto page = std::make_unique<content::WebContentsImpl>(&profile_);
  page->SetContainerBounds(bounds);
  content::WebContents* raw = page.get();
  pages_.push_back(std::move(page));
  // The load starts before the page joins the registry, so the tab is added with its navigation
  // already requested.
  Navigate(raw, url);
  windows_.AddTab(raw, window);
  return raw;
}

void PageDialogTestBase::DestroyPage(content::WebContents* page) {
  auto it = std::find_if(pages_.begin(), pages_.end(),
                         [page](const auto& p) { return p.get() == page; });
  if (it == pages_.end()) {
    return;
  }
  // Ownership leaves pages_ first, keeping the page alive while the registry and both windows drop
  // it; its destruction then finds it already unlisted.
  std::unique_ptr<content::WebContents> doomed = std::move(*it);
  pages_.erase(it);
  windows_.RemoveTab(page);
  window_->ForgetPage(page);
  other_window_->ForgetPage(page);
  doomed.reset();
}

void PageDialogTestBase::Navigate(content::WebContents* page,
                                  const std::string& url) {
  page->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL(url)));
}

void PageDialogTestBase::SetBounds(content::WebContents* page,
                                   const gfx::Rect& bounds) {
  static_cast<content::WebContentsImpl*>(page)->SetContainerBounds(bounds);
}

const FakeShellPageDialogsBridge::Card* PageDialogTestBase::CardOf(
    FakeShellPageDialogWindow* window,
    content::WebContents* page) {
  FakeShellPageDialogsBridge* fake = window->bridge();
  return fake ? fake->card(TabId(page)) : nullptr;
}

}  // namespace halvex
