/*
 * Lists the pages of one renderer process, with one page observer per row; a row number is simply
 * an index into that list. InitForWebContents replaces the whole list, and a page that is
 * destroyed removes its own row and then the delegate is told. Row numbers are therefore good only
 * until the next such change.
 */
#include "chrome/browser/ui/hung_renderer/hung_pages_table_model.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents_observer.h"

class HungPagesTableModel::PageObserver : public content::WebContentsObserver {
 public:
  PageObserver(HungPagesTableModel* model, content::WebContents* contents)
      : content::WebContentsObserver(contents), model_(model) {}
  // The call erases this observer from the list and so deletes it; nothing may use its members
  // afterwards.
  void WebContentsDestroyed() override { model_->OnPageDestroyed(this); }

 private:
  HungPagesTableModel* const model_;
};

HungPagesTableModel::HungPagesTableModel(Delegate* delegate)
    : delegate_(delegate) {}

HungPagesTableModel::~HungPagesTableModel() = default;

void HungPagesTableModel::InitForWebContents(
    content::WebContents* contents,
    content::RenderWidgetHost* render_widget_host,
    base::RepeatingClosure hang_monitor_restarter) {
  // Comes first because it also clears the host and the restarter, which are set just below.
  Reset();
  render_widget_host_ = render_widget_host;
  hang_monitor_restarter_ = std::move(hang_monitor_restarter);
  std::vector<content::WebContents*> pages;
  if (render_widget_host && render_widget_host->GetProcess()) {
    pages = render_widget_host->GetProcess()->GetWebContents();
  }
  // The page asked about is listed even if the process does not report it, and then goes first.
  // With process pages A, B, asking for C lists C, A, B, while asking for B leaves A, B. Without a
  // host or process the list is that page alone.
  if (std::find(pages.begin(), pages.end(), contents) == pages.end()) {
    pages.insert(pages.begin(), contents);
  }
  for (content::WebContents* page : pages) {
    observers_.push_back(std::make_unique<PageObserver>(this, page));
  }
}

// Drops the list without telling the delegate and without running the restarter.
void HungPagesTableModel::Reset() {
  observers_.clear();
  render_widget_host_ = nullptr;
  hang_monitor_restarter_.Reset();
}

void HungPagesTableModel::RestartHangMonitorTimeout() {
  // Empty before InitForWebContents and after Reset, when there is no monitor to restart. The
  // closure can be run repeatedly.
  if (hang_monitor_restarter_) {
    hang_monitor_restarter_.Run();
  }
}

std::vector<content::WebContents*> HungPagesTableModel::GetHungWebContents()
    const {
  std::vector<content::WebContents*> pages;
  for (const auto& observer : observers_) {
    pages.push_back(observer->web_contents());
  }
  return pages;
}

std::u16string HungPagesTableModel::GetText(int row) const {
  // A caller may still hold a row number from before a page went away, so a row outside the list
  // gives empty text.
  if (row < 0 || row >= RowCount()) {
    return std::u16string();
  }
  content::WebContents* page = observers_[row]->web_contents();
  if (!page) {
    return std::u16string();
  }
  if (!page->GetTitle().empty()) {
    return page->GetTitle();
  }
  return base::UTF8ToUTF16(page->GetLastCommittedURL().spec());
}

void HungPagesTableModel::NotifyTabUpdated() {
  delegate_->TabUpdated();
}

// Finds the row by the observer's address. If B goes from A, B, C, then C moves from row 2 to row
// 1. The delegate hears after the removal, so RowCount and the rows it reads are already the new
// ones.
void HungPagesTableModel::OnPageDestroyed(PageObserver* observer) {
  observers_.erase(
      std::remove_if(observers_.begin(), observers_.end(),
                     [observer](const auto& o) { return o.get() == observer; }),
      observers_.end());
  delegate_->TabDestroyed();
}
