/*
 * Registers itself as a browser's context menu host and turns each requested action into a line of
 * text instead of performing it. A test sets the availability, drives the menu, then compares the
 * recorded lines in order. The destructor registers null for the same browser, which ends the
 * substitution.
 */
#include "halvex/browser/window/test/fake_shell_context_menu_host.h"

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"

namespace halvex {

FakeShellContextMenuHost::FakeShellContextMenuHost(Browser* browser)
    : browser_(browser) {
  SetShellContextMenuHostForTesting(browser_, this);
}

FakeShellContextMenuHost::~FakeShellContextMenuHost() {
  SetShellContextMenuHostForTesting(browser_, nullptr);
}

ShellPageMenuAvailability FakeShellContextMenuHost::ComputePageMenuAvailability(
    content::WebContents* contents) {
  // The page is ignored: every page gets the same answer, returned as a copy of what the test last
  // set through availability().
  return availability_;
}

void FakeShellContextMenuHost::OpenOnTheRight(const GURL& link) {
  actions_.push_back("right " + link.spec());
}

void FakeShellContextMenuHost::OpenInBox(const std::vector<GURL>& links) {
  // One entry per link, not per call: two links add two "box" lines and an empty list adds none.
  for (const GURL& link : links) {
    actions_.push_back("box " + link.spec());
  }
}

void FakeShellContextMenuHost::OpenInPrivateSpace(const GURL& link) {
  actions_.push_back("private " + link.spec());
}

void FakeShellContextMenuHost::OpenLinkInSpace(const GURL& link,
                                               const std::string& space_id) {
  // The space id comes before the address, so a link opened in space "work" logs "space work " and
  // then the address.
  actions_.push_back("space " + space_id + " " + link.spec());
}

void FakeShellContextMenuHost::AddLinkToFavorites(const GURL& link,
                                                  const std::u16string& title) {
  // Only the title is logged, so this entry cannot show which link was passed.
  actions_.push_back("add-link " + base::UTF16ToUTF8(title));
}

void FakeShellContextMenuHost::AddPageToFavorites(
    content::WebContents* contents) {
  // Uses the committed address, so a navigation still pending does not show.
  actions_.push_back("add-page " + contents->GetLastCommittedURL().spec());
}

void FakeShellContextMenuHost::RemovePageFromFavorites(
    content::WebContents* contents) {
  actions_.push_back("remove-page " + contents->GetLastCommittedURL().spec());
}

void FakeShellContextMenuHost::CopyAddress(const GURL& display_url) {
  actions_.push_back("copy " + display_url.spec());
}

void FakeShellContextMenuHost::OpenSettings(const GURL& settings_url) {
  actions_.push_back("settings " + settings_url.spec());
}

}  // namespace halvex
