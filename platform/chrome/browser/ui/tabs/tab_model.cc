/*
 * Keeps one record per open tab and a process-wide map from handle to live record. A record enters
 * the map when constructed and leaves it when destroyed, so a stored handle can be looked up later
 * without a dangling pointer. User data on the contents leads back from a contents to its tab, and
 * carries the handle along when the contents is taken out for another record.
 */
#include "chrome/browser/ui/tabs/tab_model.h"

#include <map>
#include <utility>

#include "base/no_destructor.h"
#include "base/supports_user_data.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"

namespace tabs {

namespace {

// The live tabs by handle.
std::map<TabHandle::RawHandleType, TabModel*>& LiveTabs() {
  static base::NoDestructor<std::map<TabHandle::RawHandleType, TabModel*>> tabs;
  return *tabs;
}

// The increment comes first, so the first handle given out is 1.
TabHandle NextHandle() {
  static TabHandle::RawHandleType next = 0;
  return TabHandle(++next);
}

// The handle of a tab whose contents was taken out to go to another strip:
// the tab keeps its name there.
class MovingHandle : public base::SupportsUserData::Data {
 public:
  // The address of this member is the user data key, not its value, so the equal value in TabLink
  // does not clash.
  static constexpr int kKey = 0;
  explicit MovingHandle(TabHandle handle) : handle(handle) {}
  const TabHandle handle;
};

TabHandle HandleFor(content::WebContents* contents) {
  auto* moving =
      static_cast<MovingHandle*>(contents->GetUserData(&MovingHandle::kKey));
  if (!moving) {
    return NextHandle();
  }
  // Copied out first, because RemoveUserData destroys the object that moving points to. If the old
  // record is still in the map, a new handle is given, so two live tabs never share one.
  const TabHandle handle = moving->handle;
  contents->RemoveUserData(&MovingHandle::kKey);
  return LiveTabs().contains(handle.raw_value()) ? NextHandle() : handle;
}

// Ties a contents to the tab that holds it.
class TabLink : public base::SupportsUserData::Data {
 public:
  static constexpr int kKey = 0;
  explicit TabLink(TabModel* tab) : tab(tab) {}
  TabModel* const tab;
};

}  // namespace

TabInterface* TabHandle::Get() const {
  auto it = LiveTabs().find(raw_);
  return it == LiveTabs().end() ? nullptr : it->second;
}

// static
TabInterface* TabInterface::MaybeGetFromContents(
    const content::WebContents* contents) {
  if (!contents) {
    return nullptr;
  }
  auto* link = static_cast<TabLink*>(contents->GetUserData(&TabLink::kKey));
  return link ? link->tab : nullptr;
}

// handle_ is declared before contents_ and so is initialised first. HandleFor needs that order, as
// the move empties the contents argument.
TabModel::TabModel(std::unique_ptr<content::WebContents> contents,
                   TabStripModel* owning_model)
    : handle_(HandleFor(contents.get())),
      contents_(std::move(contents)),
      owning_model_(owning_model) {
  LiveTabs()[handle_.raw_value()] = this;
  contents_->SetUserData(&TabLink::kKey, std::make_unique<TabLink>(this));
}

TabModel::~TabModel() {
  LiveTabs().erase(handle_.raw_value());
  // Null once TakeContents has run, which removed the link itself.
  if (contents_) {
    contents_->RemoveUserData(&TabLink::kKey);
  }
}

std::unique_ptr<content::WebContents> TabModel::TakeContents() {
  contents_->RemoveUserData(&TabLink::kKey);
  contents_->SetUserData(&MovingHandle::kKey,
                         std::make_unique<MovingHandle>(handle_));
  return std::move(contents_);
}

TabHandle TabModel::GetHandle() const {
  return handle_;
}

content::WebContents* TabModel::GetContents() const {
  return contents_.get();
}

Browser* TabModel::GetBrowser() const {
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->tab_strip_model() == owning_model_) {
      return browser;
    }
  }
  return nullptr;
}

bool TabModel::IsActivated() const {
  return owning_model_->GetActiveWebContents() == contents_.get();
}

bool TabModel::IsPinned() const {
  return pinned_;
}

bool TabModel::IsSplit() const {
  return split_id_ != 0;
}

int TabModel::GetSplit() const {
  return split_id_;
}

}  // namespace tabs
