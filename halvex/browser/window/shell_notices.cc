/*
 * Turns the infobars of the window's tabs into the shell's own notices and site information rows,
 * and carries the user's choice back to the infobar. A table sorts infobars by identifier into
 * classes: notices and critical ones go to GetNotices, page ones to the site rows, capture ones to
 * either under conditions, and the rest are left out here. What lasts between calls is a number
 * per infobar and the set of seen numbers; entries are rebuilt each time and found again by id.
 * Changes are gathered into one posted callback.
 */
#include "halvex/browser/window/shell_notices.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/media/webrtc/media_capture_devices_dispatcher.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/tab_sharing/tab_sharing_infobar_delegate.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_site_info.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/styled_label.h"
#include "ui/views/view.h"

namespace halvex {
namespace {

using infobars::InfoBar;
using infobars::InfoBarDelegate;

constexpr int32_t kFirstIdentifier = 12;
// Covers identifiers 12 to 135. An identifier beyond that needs a larger table before it can be
// listed below.
constexpr size_t kIdentifierTableSize = 124;
constexpr int32_t kTabSharingIdentifier =
    InfoBarDelegate::TAB_SHARING_INFOBAR_DELEGATE;
constexpr int32_t kBadFlagsIdentifier =
    InfoBarDelegate::BAD_FLAGS_INFOBAR_DELEGATE;
constexpr char kNoticeRowPrefix[] = "notice:";

struct IdentifierEntry {
  int32_t identifier;
  NoticeClass notice_class;
  uint8_t icon;
};

// Each identifier must lie in the table's range: MakeTables runs at compile time, where an index
// outside the array does not compile. Identifiers in the range but not listed keep class value 0
// and icon 0.
constexpr IdentifierEntry kIdentifiers[] = {
    {12, NoticeClass::kCritical, 9},  {13, NoticeClass::kCritical, 4},
    {14, NoticeClass::kPage, 0},      {15, NoticeClass::kNotice, 8},
    {40, NoticeClass::kReload, 0},    {42, NoticeClass::kPage, 0},
    {43, NoticeClass::kNotice, 7},    {48, NoticeClass::kReload, 0},
    {73, NoticeClass::kCritical, 2},  {93, NoticeClass::kCapture, 1},
    {96, NoticeClass::kNotice, 5},    {113, NoticeClass::kPage, 0},
    {130, NoticeClass::kCritical, 3}, {133, NoticeClass::kPage, 10},
    {135, NoticeClass::kNotice, 6},
};

struct IdentifierTables {
  std::array<uint8_t, kIdentifierTableSize> classes{};
  std::array<uint8_t, kIdentifierTableSize> icons{};
};

constexpr IdentifierTables MakeTables() {
  IdentifierTables tables;
  for (const IdentifierEntry& entry : kIdentifiers) {
    const size_t index =
        static_cast<size_t>(entry.identifier - kFirstIdentifier);
    tables.classes[index] = static_cast<uint8_t>(entry.notice_class);
    tables.icons[index] = entry.icon;
  }
  return tables;
}

constexpr IdentifierTables kTables = MakeTables();

// Index into the tables, or the table size for identifiers outside them.
// Unsigned, so identifiers far below the first wrap past the end instead of
// overflowing.
size_t TableIndex(int32_t identifier) {
  // Identifier 135 gives 123, the last slot; 136 gives 124 and 11 wraps to 4294967295, and both
  // come back as the table size.
  const uint32_t index = static_cast<uint32_t>(identifier) -
                         static_cast<uint32_t>(kFirstIdentifier);
  return index < kIdentifierTableSize ? index : kIdentifierTableSize;
}

// The panel code of each infobar action.
constexpr int32_t kPanelCodes[] = {22, 23, 24, 24, 25, 26, 27, 28};

// The action's value is the index, so the codes must stand in the order of the enum. The third and
// fourth actions share code 24, and a value past the end gives 0. RunSiteInfoAction goes from the
// code back to a button by comparing these results.
int32_t PanelCodeFor(InfoBarAction action) {
  const size_t index = static_cast<size_t>(action);
  return index < std::size(kPanelCodes) ? kPanelCodes[index] : 0;
}

// Null also when the identifier fits but the delegate is of another class, so callers check the
// result even after testing the identifier.
TabSharingInfoBarDelegate* AsTabSharing(InfoBar* infobar) {
  if (infobar->delegate()->GetIdentifier() != kTabSharingIdentifier) {
    return nullptr;
  }
  return dynamic_cast<TabSharingInfoBarDelegate*>(infobar->delegate());
}

// The text a view's message label shows.
std::u16string LabelText(const views::View* label) {
  if (!label) {
    return std::u16string();
  }
  if (const auto* plain = dynamic_cast<const views::Label*>(label)) {
    return plain->GetText();
  }
  // The accessible name is preferred for a view that is no plain label. Only without one are the
  // texts of its direct children joined, in order and with nothing between them; deeper views are
  // not searched.
  if (!label->GetAccessibleName().empty()) {
    return label->GetAccessibleName();
  }
  std::u16string text;
  for (const views::View* child : label->children()) {
    if (const auto* plain = dynamic_cast<const views::Label*>(child)) {
      text += plain->GetText();
    } else if (const auto* styled =
                   dynamic_cast<const views::StyledLabel*>(child)) {
      text += styled->GetText();
    }
  }
  return text;
}

void RemoveIfOwned(const base::WeakPtr<InfoBar>& infobar) {
  // Running an action may already have destroyed the infobar or taken it from its manager; either
  // way there is nothing left to remove.
  if (infobar && infobar->owner()) {
    infobar->RemoveSelf();
  }
}

// The regular profile behind |tab|.
Profile* RegularProfileOf(content::WebContents* tab) {
  Profile* profile = Profile::FromBrowserContext(tab->GetBrowserContext());
  // A private profile counts as the regular one it belongs to, so BuildEntries treats sharing in
  // both as one.
  return profile && profile->IsOffTheRecord() ? profile->GetOriginalProfile()
                                              : profile;
}

bool DelegatesEqual(InfoBar* a, InfoBar* b) {
  // Equality is asked in both directions, since one delegate may know the other's kind while the
  // reverse call says no.
  return a->delegate()->GetIdentifier() == b->delegate()->GetIdentifier() &&
         (a->delegate()->EqualsDelegate(b->delegate()) ||
          b->delegate()->EqualsDelegate(a->delegate()));
}

infobars::ContentInfoBarManager* ManagerOf(content::WebContents* tab) {
  return tab ? infobars::ContentInfoBarManager::FromWebContents(tab) : nullptr;
}

scoped_refptr<MediaStreamCaptureIndicator> CaptureIndicator() {
  MediaCaptureDevicesDispatcher* dispatcher =
      MediaCaptureDevicesDispatcher::GetInstance();
  return dispatcher ? dispatcher->GetMediaStreamCaptureIndicator() : nullptr;
}

}  // namespace

InfoBarDescription::InfoBarDescription() = default;
InfoBarDescription::InfoBarDescription(const InfoBarDescription&) = default;
InfoBarDescription& InfoBarDescription::operator=(const InfoBarDescription&) =
    default;
InfoBarDescription::~InfoBarDescription() = default;

NoticeClass NoticeClassForIdentifier(int32_t identifier) {
  const size_t index = TableIndex(identifier);
  return index < kIdentifierTableSize
             ? static_cast<NoticeClass>(kTables.classes[index])
             : NoticeClass::kNone;
}

int32_t NoticeIconForIdentifier(int32_t identifier) {
  const size_t index = TableIndex(identifier);
  return index < kIdentifierTableSize ? kTables.icons[index] : 0;
}

// The class comes from the identifier alone, except for the bad flags infobar: if its message
// contains the shell's own translation switch with its value, it is classed as kNone and shown
// nowhere.
NoticeClass NoticeClassOf(InfoBar* infobar) {
  const int32_t identifier = infobar->delegate()->GetIdentifier();
  if (identifier == kBadFlagsIdentifier) {
    if (ConfirmInfoBarDelegate* confirm =
            infobar->delegate()->AsConfirmInfoBarDelegate()) {
      // The browser's own translation switch is not an unsupported flag.
      const std::u16string own_switch =
          base::UTF8ToUTF16(std::string("--translate-security-origin=") +
                            std::string(ShellTranslateSecurityOrigin()));
      if (confirm->GetMessageText().find(own_switch) != std::u16string::npos) {
        return NoticeClass::kNone;
      }
    }
  }
  return NoticeClassForIdentifier(identifier);
}

// Reads text, link and buttons from a tab sharing or a confirm delegate. Other kinds, and a failed
// cast, return a fresh description instead of a half filled one; callers must test valid before
// using the rest.
InfoBarDescription DescribeInfoBar(InfoBar* infobar) {
  InfoBarDescription description;
  InfoBarDelegate* delegate = infobar->delegate();
  description.closeable = delegate->IsCloseable();
  description.link_text = delegate->GetLinkText();
  if (delegate->GetIdentifier() == kTabSharingIdentifier) {
    TabSharingInfoBarDelegate* sharing = AsTabSharing(infobar);
    if (!sharing) {
      return InfoBarDescription();
    }
    // For tab sharing the message is taken from the infobar's view, not from the delegate.
    description.text = LabelText(infobar->label_view());
    const int mask = sharing->GetButtons();
    constexpr std::pair<TabSharingInfoBarDelegate::Button, InfoBarAction>
        kButtons[] = {
            {TabSharingInfoBarDelegate::kStop, InfoBarAction::kSharingButton1},
            {TabSharingInfoBarDelegate::kShareThisTabInstead,
             InfoBarAction::kSharingButton2},
            {TabSharingInfoBarDelegate::kQuickNav,
             InfoBarAction::kSharingButton8},
        };
    // Buttons come out in the order of this list, whatever the order of the bits. PressButton's
    // index refers to this order.
    for (const auto& [bit, action] : kButtons) {
      if (mask & bit) {
        InfoBarButtonInfo button;
        button.text = sharing->GetButtonLabel(bit);
        button.tooltip = sharing->GetButtonTooltip(bit);
        button.enabled = sharing->IsButtonEnabled(bit);
        button.is_default = bit == TabSharingInfoBarDelegate::kStop;
        button.action = action;
        description.buttons.push_back(std::move(button));
      }
    }
    description.valid = true;
    return description;
  }
  ConfirmInfoBarDelegate* confirm = delegate->AsConfirmInfoBarDelegate();
  if (!confirm) {
    return InfoBarDescription();
  }
  description.text = confirm->GetMessageText();
  const int mask = confirm->GetButtons();
  constexpr std::pair<ConfirmInfoBarDelegate::InfoBarButton, InfoBarAction>
      kButtons[] = {
          {ConfirmInfoBarDelegate::BUTTON_OK, InfoBarAction::kAccept},
          {ConfirmInfoBarDelegate::BUTTON_CANCEL, InfoBarAction::kCancel},
      };
  for (const auto& [bit, action] : kButtons) {
    if (mask & bit) {
      InfoBarButtonInfo button;
      button.text = confirm->GetButtonLabel(bit);
      button.tooltip = confirm->GetButtonTooltip(bit);
      button.enabled = confirm->IsButtonEnabled(bit);
      // OK is the default whenever it is there; Cancel is only when it stands alone. With both
      // bits set, mask equals neither bit, so Cancel stays plain.
      button.is_default =
          bit == ConfirmInfoBarDelegate::BUTTON_OK || mask == bit;
      button.action = action;
      description.buttons.push_back(std::move(button));
    }
  }
  // A link inside the message is used only when the delegate has no link text of its own. The
  // first link part is taken, and its index counts all parts: in "See ", "details" with the second
  // a link, it is 1.
  if (description.link_text.empty()) {
    const ConfirmInfoBarDelegate::MessageWithLinks message =
        confirm->GetMessageWithLinks();
    if (!message.text.empty()) {
      for (size_t i = 0; i < message.parts.size(); ++i) {
        if (message.parts[i].is_link) {
          description.link_text = message.parts[i].text;
          description.link_action = InfoBarAction::kLinkPart;
          description.link_index = i;
          break;
        }
      }
    }
  }
  description.valid = true;
  return description;
}

void RunInfoBarAction(InfoBar* infobar,
                      InfoBarAction action,
                      uint64_t part_index) {
  // An infobar without an owner has left its manager, so its actions no longer run.
  if (!infobar || !infobar->owner()) {
    return;
  }
  // Taken before the delegate is called, because the action may destroy the infobar; after that
  // only this pointer may be used to reach it.
  base::WeakPtr<InfoBar> alive = infobar->GetWeakPtr();
  InfoBarDelegate* delegate = infobar->delegate();
  ConfirmInfoBarDelegate* confirm = delegate->AsConfirmInfoBarDelegate();
  switch (action) {
    case InfoBarAction::kAccept:
      // A true result from the delegate asks for the infobar to be closed; on false it stays, for
      // example when more input is needed.
      if (confirm && confirm->Accept()) {
        RemoveIfOwned(alive);
      }
      return;
    case InfoBarAction::kCancel:
      if (confirm && confirm->Cancel()) {
        RemoveIfOwned(alive);
      }
      return;
    case InfoBarAction::kLink:
      if (delegate->LinkClicked(WindowOpenDisposition::NEW_FOREGROUND_TAB)) {
        RemoveIfOwned(alive);
      }
      return;
    case InfoBarAction::kLinkPart:
      if (confirm &&
          confirm->OpenMessageLink(static_cast<size_t>(part_index),
                                   WindowOpenDisposition::NEW_FOREGROUND_TAB)) {
        RemoveIfOwned(alive);
      }
      return;
    case InfoBarAction::kDismiss:
      // The delegate only hears of the dismissal here; taking the infobar away is a separate step.
      delegate->InfoBarDismissed();
      RemoveIfOwned(alive);
      return;
    case InfoBarAction::kSharingButton1:
    case InfoBarAction::kSharingButton2:
    case InfoBarAction::kSharingButton8: {
      TabSharingInfoBarDelegate* sharing = AsTabSharing(infobar);
      if (!sharing) {
        return;
      }
      const TabSharingInfoBarDelegate::Button bit =
          action == InfoBarAction::kSharingButton1
              ? TabSharingInfoBarDelegate::kStop
          : action == InfoBarAction::kSharingButton2
              ? TabSharingInfoBarDelegate::kShareThisTabInstead
              : TabSharingInfoBarDelegate::kQuickNav;
      // Unlike the confirm actions, nothing is removed here after the press.
      sharing->PressButton(bit);
      return;
    }
  }
}

bool IsTabBeingShared(content::WebContents* tab) {
  if (!tab) {
    return false;
  }
  scoped_refptr<MediaStreamCaptureIndicator> indicator = CaptureIndicator();
  return indicator && indicator->IsBeingMirrored(tab);
}

// ShellNoticesModel.

ShellNoticesModel::NoticeEntry::NoticeEntry() = default;
ShellNoticesModel::NoticeEntry::NoticeEntry(NoticeEntry&&) = default;
ShellNoticesModel::NoticeEntry& ShellNoticesModel::NoticeEntry::operator=(
    NoticeEntry&&) = default;
ShellNoticesModel::NoticeEntry::~NoticeEntry() = default;

ShellNoticesModel::ShellNoticesModel(TabsCallback tabs_callback,
                                     base::RepeatingClosure changed_callback)
    : tabs_callback_(std::move(tabs_callback)),
      changed_callback_(std::move(changed_callback)),
      indicator_(CaptureIndicator()) {
  // Only the capture indicator is observed from the start. An infobar manager is first observed
  // when ObservedTabs or NumberFor meets it, so notices have to be read once before changes on a
  // tab are reported.
  if (indicator_) {
    indicator_observation_.Observe(indicator_.get());
  }
}

ShellNoticesModel::~ShellNoticesModel() {
  // Comes first so that a RunChanged already posted can no longer reach this object. The
  // observation is then ended before the reference to the indicator is given up.
  weak_factory_.InvalidateWeakPtrs();
  indicator_observation_.Reset();
  indicator_ = nullptr;
  manager_observations_.RemoveAllObservations();
  changed_callback_.Reset();
  tabs_callback_.Reset();
}

// Asks for the current tabs and brings the observations in line with them, so reading the notices
// also changes state. Tabs without an infobar manager, and repeats of the same tab, are left out;
// callers may therefore use the manager of a returned tab unchecked.
std::vector<content::WebContents*> ShellNoticesModel::ObservedTabs() {
  std::vector<content::WebContents*> tabs;
  if (tabs_callback_) {
    tabs = tabs_callback_.Run();
  }
  std::vector<content::WebContents*> kept;
  std::set<infobars::InfoBarManager*> found;
  for (content::WebContents* tab : tabs) {
    infobars::ContentInfoBarManager* manager = ManagerOf(tab);
    if (!manager || !found.insert(manager).second) {
      continue;
    }
    kept.push_back(tab);
    if (!manager_observations_.IsObservingSource(manager)) {
      manager_observations_.AddObservation(manager);
    }
  }
  // A copy, because removing an observation changes the list being walked.
  const std::vector<infobars::InfoBarManager*> observed =
      manager_observations_.sources();
  for (infobars::InfoBarManager* manager : observed) {
    if (!found.count(manager)) {
      manager_observations_.RemoveObservation(manager);
      // The numbers go with the observation: without it, no removal would be reported and the map
      // would keep pointers to dead infobars.
      ForgetManager(manager);
    }
  }
  return kept;
}

void ShellNoticesModel::ForgetManager(infobars::InfoBarManager* manager) {
  for (auto it = infobar_numbers_.begin(); it != infobar_numbers_.end();) {
    if (it->second.owner == manager) {
      // The seen mark is erased along with its number, or the set would grow with numbers that
      // nothing carries any more.
      seen_numbers_.erase(it->second.number);
      it = infobar_numbers_.erase(it);
    } else {
      ++it;
    }
  }
}

uint64_t ShellNoticesModel::NumberFor(InfoBar* infobar) {
  // The map makes a blank record for an infobar it does not know, and number 0 marks it as blank.
  // Later calls return the same number, which lets ids and seen marks survive rebuilding.
  Numbered& numbered = infobar_numbers_[infobar];
  if (numbered.number == 0) {
    numbered.number = next_number_++;
    numbered.owner = infobar->owner();
    // The map's key is a bare pointer, so the owner must be observed to learn of the removal.
    // Otherwise a new infobar at the same address would inherit the old number.
    if (numbered.owner &&
        !manager_observations_.IsObservingSource(numbered.owner)) {
      manager_observations_.AddObservation(numbered.owner);
    }
  }
  return numbered.number;
}

std::vector<ShellNoticesModel::NoticeEntry> ShellNoticesModel::BuildEntries() {
  std::vector<NoticeEntry> entries;
  // Sharing is shown once per regular profile: the first tab with a sharing infobar supplies the
  // entry and later tabs of that profile add none. Two shared-by tabs of one profile give just
  // "share:0".
  std::set<Profile*> sharing_seen;
  int share_count = 0;
  for (content::WebContents* tab : ObservedTabs()) {
    infobars::ContentInfoBarManager* manager = ManagerOf(tab);
    bool newly_sharing = false;
    for (const auto& infobar : manager->infobars()) {
      if (infobar->delegate()->GetIdentifier() == kTabSharingIdentifier) {
        newly_sharing = sharing_seen.insert(RegularProfileOf(tab)).second;
        break;
      }
    }
    for (const auto& owned : manager->infobars()) {
      InfoBar* infobar = owned.get();
      const uint64_t number = NumberFor(infobar);
      const NoticeClass notice_class = NoticeClassOf(infobar);
      if (notice_class == NoticeClass::kCapture) {
        if (!newly_sharing) {
          continue;
        }
        NoticeEntry entry;
        // Counted by position instead of by infobar number, so the id can stay "share:0" when
        // another tab's infobar becomes the first.
        entry.id = "share:" + base::NumberToString(share_count++);
        entry.first = infobar->GetWeakPtr();
        entry.critical = true;
        entry.number = number;
        entries.push_back(std::move(entry));
        continue;
      }
      if (notice_class != NoticeClass::kNotice &&
          notice_class != NoticeClass::kCritical) {
        continue;
      }
      // Equal infobars, mostly the same message on several tabs, become one entry. The first
      // stands for all of them and the others are kept to be removed along with it.
      auto merged = std::find_if(
          entries.begin(), entries.end(), [infobar](const NoticeEntry& entry) {
            return entry.first && DelegatesEqual(entry.first.get(), infobar);
          });
      if (merged != entries.end()) {
        merged->others.push_back(infobar->GetWeakPtr());
        // The smallest number wins, so a later copy does not change the id: numbers 4 and 7 give
        // "n:4".
        merged->number = std::min(merged->number, number);
        continue;
      }
      NoticeEntry entry;
      entry.first = infobar->GetWeakPtr();
      entry.critical = notice_class == NoticeClass::kCritical;
      entry.number = number;
      entries.push_back(std::move(entry));
    }
  }
  // Ids are given only now, since merging may still lower an entry's number.
  for (NoticeEntry& entry : entries) {
    if (entry.id.empty()) {
      entry.id = "n:" + base::NumberToString(entry.number);
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const NoticeEntry& a, const NoticeEntry& b) {
                     // Critical entries come first, and within each group the higher number, that
                     // is the newer one. Critical 3 and 5 with plain 9 come out as 5, 3, 9.
                     if (a.critical != b.critical) {
                       return a.critical;
                     }
                     return a.number > b.number;
                   });
  return entries;
}

std::vector<ShellNotice> ShellNoticesModel::GetNotices() {
  std::vector<ShellNotice> notices;
  for (const NoticeEntry& entry : BuildEntries()) {
    const InfoBarDescription description = DescribeInfoBar(entry.first.get());
    if (!description.valid || description.text.empty()) {
      continue;
    }
    ShellNotice notice;
    notice.id = entry.id;
    notice.icon =
        NoticeIconForIdentifier(entry.first->delegate()->GetIdentifier());
    notice.critical = entry.critical;
    notice.text = description.text;
    notice.progress = -1.0;
    notice.link_text = description.link_text;
    // Disabled buttons are kept, so a button's position here is the index PressButton expects.
    // Only the stop sharing button is primary; the default flag is not used for notices.
    for (const InfoBarButtonInfo& info : description.buttons) {
      ShellNoticeButton button;
      button.text = info.text;
      button.tooltip = info.tooltip;
      button.primary = info.action == InfoBarAction::kSharingButton1;
      button.enabled = info.enabled;
      notice.buttons.push_back(std::move(button));
    }
    notice.closeable = description.closeable;
    notices.push_back(std::move(notice));
  }
  return notices;
}

// Builds the entries afresh, so an id from an older list is found only if its notice still exists.
// The callers do nothing when it is not.
bool ShellNoticesModel::FindEntry(const std::string& id, NoticeEntry* found) {
  for (NoticeEntry& entry : BuildEntries()) {
    if (entry.id == id && entry.first) {
      *found = std::move(entry);
      return true;
    }
  }
  return false;
}

void ShellNoticesModel::PressButton(const std::string& id, size_t index) {
  NoticeEntry entry;
  if (!FindEntry(id, &entry)) {
    return;
  }
  const InfoBarDescription description = DescribeInfoBar(entry.first.get());
  // The buttons may have changed since the notice was drawn, so index and enabled state are tested
  // against the current description.
  if (!description.valid || index >= description.buttons.size() ||
      !description.buttons[index].enabled) {
    return;
  }
  const std::vector<base::WeakPtr<InfoBar>> others = entry.others;
  RunInfoBarAction(entry.first.get(), description.buttons[index].action, 0);
  // The merged copies go only if the action ended the first infobar. If it stays open, they stay
  // as well.
  if (!entry.first || !entry.first->owner()) {
    for (const base::WeakPtr<InfoBar>& other : others) {
      RemoveIfOwned(other);
    }
  }
  ScheduleChanged();
}

void ShellNoticesModel::OpenLink(const std::string& id) {
  NoticeEntry entry;
  if (!FindEntry(id, &entry)) {
    return;
  }
  const InfoBarDescription description = DescribeInfoBar(entry.first.get());
  if (!description.valid || description.link_text.empty()) {
    return;
  }
  const std::vector<base::WeakPtr<InfoBar>> others = entry.others;
  // The index matters only for a link inside the message; for a plain link RunInfoBarAction
  // ignores it.
  RunInfoBarAction(entry.first.get(), description.link_action,
                   description.link_index);
  if (!entry.first || !entry.first->owner()) {
    for (const base::WeakPtr<InfoBar>& other : others) {
      RemoveIfOwned(other);
    }
  }
  ScheduleChanged();
}

void ShellNoticesModel::Close(const std::string& id) {
  NoticeEntry entry;
  // FindEntry must come first: it only succeeds with a live infobar, which the second test then
  // uses.
  if (!FindEntry(id, &entry) || !entry.first->delegate()->IsCloseable()) {
    return;
  }
  const std::vector<base::WeakPtr<InfoBar>> others = entry.others;
  RunInfoBarAction(entry.first.get(), InfoBarAction::kDismiss, 0);
  // The copies are just removed; only the first infobar's delegate hears of the dismissal.
  for (const base::WeakPtr<InfoBar>& other : others) {
    RemoveIfOwned(other);
  }
  ScheduleChanged();
}

void ShellNoticesModel::ScheduleChanged() {
  // Several changes in one task lead to one callback: the first posts it and the others find the
  // flag set. Posting also lets the infobar calls under way finish before the notices are read
  // again.
  if (change_scheduled_) {
    return;
  }
  change_scheduled_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShellNoticesModel::RunChanged,
                                weak_factory_.GetWeakPtr()));
}

void ShellNoticesModel::RunChanged() {
  // Cleared before the callback runs, so a change made inside it schedules another run instead of
  // being lost.
  change_scheduled_ = false;
  if (changed_callback_) {
    changed_callback_.Run();
  }
}

// The notices of a page.

std::vector<InfoBar*> ShellNoticesModel::SiteInfoInfoBars(
    content::WebContents* tab) {
  std::vector<InfoBar*> infobars;
  infobars::ContentInfoBarManager* manager = ManagerOf(tab);
  if (!manager) {
    return infobars;
  }
  scoped_refptr<MediaStreamCaptureIndicator> indicator = CaptureIndicator();
  // A capture infobar belongs on the page's panel only while this very tab is mirrored or
  // captured. The list holds bare pointers, valid only until an infobar is removed.
  const bool captured = indicator && (indicator->IsBeingMirrored(tab) ||
                                      indicator->IsCapturingTab(tab));
  for (const auto& infobar : manager->infobars()) {
    const NoticeClass notice_class = NoticeClassOf(infobar.get());
    if (notice_class == NoticeClass::kPage ||
        (notice_class == NoticeClass::kCapture && captured)) {
      infobars.push_back(infobar.get());
    }
  }
  return infobars;
}

// Applies the same test as AddSiteInfoRows, so it is true just when that would add a row.
bool ShellNoticesModel::HasSiteInfoNotices(content::WebContents* tab) {
  for (InfoBar* infobar : SiteInfoInfoBars(tab)) {
    const InfoBarDescription description = DescribeInfoBar(infobar);
    if (description.valid && !description.text.empty()) {
      return true;
    }
  }
  return false;
}

void ShellNoticesModel::AddSiteInfoRows(content::WebContents* tab,
                                        ShellSiteInfo& info) {
  std::vector<ShellSiteInfoRow> rows;
  for (InfoBar* infobar : SiteInfoInfoBars(tab)) {
    const InfoBarDescription description = DescribeInfoBar(infobar);
    if (!description.valid || description.text.empty()) {
      continue;
    }
    const bool sharing =
        infobar->delegate()->GetIdentifier() == kTabSharingIdentifier;
    ShellSiteInfoRow row;
    // RunSiteInfoAction compares this id with the current infobars to find the one meant, so both
    // must build it the same way.
    row.id = kNoticeRowPrefix + base::NumberToString(NumberFor(infobar));
    row.kind = kSiteInfoRowRequest;
    row.icon = sharing ? 3 : 5;
    row.title = description.text;
    row.request_tone = sharing ? 0 : 2;
    for (const InfoBarButtonInfo& button : description.buttons) {
      // Disabled buttons are left out here, unlike in GetNotices; this works because rows answer
      // with an action code, not an index.
      if (!button.enabled) {
        continue;
      }
      ShellSiteInfoButton shown;
      shown.label = button.text;
      shown.action = PanelCodeFor(button.action);
      shown.primary = button.is_default;
      row.buttons.push_back(std::move(shown));
    }
    if (!description.link_text.empty()) {
      ShellSiteInfoButton link;
      link.label = description.link_text;
      link.action = kNoticeRowLink;
      row.buttons.push_back(std::move(link));
    }
    if (description.closeable) {
      ShellSiteInfoButton got_it;
      got_it.label = PickUiText(u"知道了", u"Got It");
      got_it.action = kNoticeRowDismiss;
      row.buttons.push_back(std::move(got_it));
    }
    // Only the last of two or more buttons gets an outline, and only if it is not primary. OK
    // followed by the dismiss button outlines the latter; a single button stays as it is.
    if (row.buttons.size() >= 2 && !row.buttons.back().primary) {
      row.buttons.back().outline = true;
    }
    rows.push_back(std::move(row));
  }
  // Leaves info untouched when there is nothing to add, so request mode is not switched on for an
  // ordinary page.
  if (rows.empty()) {
    return;
  }
  if (info.sections.empty()) {
    info.sections.emplace_back();
  }
  std::vector<ShellSiteInfoRow>& first = info.sections.front().rows;
  // New rows go after the request rows that already lead the section and before the first other
  // row: request, other becomes request, new, other.
  auto at =
      std::find_if(first.begin(), first.end(), [](const ShellSiteInfoRow& row) {
        return row.kind != kSiteInfoRowRequest;
      });
  first.insert(at, std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  info.internal = false;
  info.request_mode = true;
  // Titles that are already set are kept.
  if (info.more_title.empty()) {
    info.more_title = PickUiText(u"查看网站信息", u"Site information");
    info.more_detail = PickUiText(u"连接、权限、Cookie 与数据",
                                  u"Connection, permissions, cookies and data");
  }
}

bool ShellNoticesModel::RunSiteInfoAction(content::WebContents* tab,
                                          const std::string& row_id,
                                          int32_t action) {
  // False means the row is not a notice and someone else has to handle it. A notice row gives true
  // even if its infobar has gone meanwhile. The 1 taken off is the string's closing zero.
  if (row_id.size() < sizeof(kNoticeRowPrefix) - 1 ||
      row_id.compare(0, sizeof(kNoticeRowPrefix) - 1, kNoticeRowPrefix) != 0) {
    return false;
  }
  for (InfoBar* infobar : SiteInfoInfoBars(tab)) {
    if (kNoticeRowPrefix + base::NumberToString(NumberFor(infobar)) != row_id) {
      continue;
    }
    const InfoBarDescription description = DescribeInfoBar(infobar);
    if (description.valid) {
      if (action == kNoticeRowLink) {
        if (!description.link_text.empty()) {
          RunInfoBarAction(infobar, description.link_action,
                           description.link_index);
        }
      } else if (action == kNoticeRowDismiss) {
        if (description.closeable) {
          RunInfoBarAction(infobar, InfoBarAction::kDismiss, 0);
        }
      } else {
        // The enabled test is repeated because the button may have been disabled since the panel
        // was filled.
        for (const InfoBarButtonInfo& button : description.buttons) {
          if (button.enabled && PanelCodeFor(button.action) == action) {
            RunInfoBarAction(infobar, button.action, 0);
            break;
          }
        }
      }
      ScheduleChanged();
    }
    // Must end the loop: the action may have destroyed infobars, and the remaining pointers in the
    // list can no longer be relied on.
    break;
  }
  return true;
}

// True when at least one shown notice of the page had not been seen before. Each new one also
// marks its equals on the other tabs, so the same message does not count as new there.
bool ShellNoticesModel::MarkSeen(content::WebContents* tab) {
  bool newly_seen = false;
  for (InfoBar* infobar : SiteInfoInfoBars(tab)) {
    const InfoBarDescription description = DescribeInfoBar(infobar);
    if (!description.valid || description.text.empty()) {
      continue;
    }
    // The insertion doubles as the test: it fails when the number is already in the set.
    if (!seen_numbers_.insert(NumberFor(infobar)).second) {
      continue;
    }
    newly_seen = true;
    for (content::WebContents* other : ObservedTabs()) {
      if (other == tab) {
        continue;
      }
      for (const auto& equal : ManagerOf(other)->infobars()) {
        if (DelegatesEqual(infobar, equal.get())) {
          seen_numbers_.insert(NumberFor(equal.get()));
        }
      }
    }
  }
  return newly_seen;
}

// Notifications.

void ShellNoticesModel::OnInfoBarAdded(InfoBar* infobar) {
  // Numbered on arrival, so that the numbers follow the order of arrival by which BuildEntries
  // sorts.
  NumberFor(infobar);
  ScheduleChanged();
}

void ShellNoticesModel::OnInfoBarRemoved(InfoBar* infobar, bool) {
  // The record must go now, as the pointer may soon belong to a different infobar.
  auto it = infobar_numbers_.find(infobar);
  if (it != infobar_numbers_.end()) {
    seen_numbers_.erase(it->second.number);
    infobar_numbers_.erase(it);
  }
  ScheduleChanged();
}

void ShellNoticesModel::OnInfoBarReplaced(InfoBar* old_infobar,
                                          InfoBar* new_infobar) {
  auto it = infobar_numbers_.find(old_infobar);
  if (it != infobar_numbers_.end()) {
    // Copied before the erase that ends the iterator. The new infobar takes over number and owner,
    // so it keeps its notice id and its seen mark.
    const Numbered numbered = it->second;
    infobar_numbers_.erase(it);
    infobar_numbers_[new_infobar] = numbered;
  } else {
    NumberFor(new_infobar);
  }
  ScheduleChanged();
}

void ShellNoticesModel::OnManagerShuttingDown(
    infobars::InfoBarManager* manager) {
  // The observation is ended while the manager still exists, then its infobars' numbers are
  // dropped.
  if (manager_observations_.IsObservingSource(manager)) {
    manager_observations_.RemoveObservation(manager);
  }
  ForgetManager(manager);
  ScheduleChanged();
}

void ShellNoticesModel::OnIsBeingMirroredChanged(content::WebContents*, bool) {
  // No infobar changes here, but SiteInfoInfoBars lists capture infobars by this state, so the
  // panel may need a new look.
  ScheduleChanged();
}

void ShellNoticesModel::OnIsCapturingTabChanged(content::WebContents*, bool) {
  ScheduleChanged();
}

}  // namespace halvex
