// The pages of a renderer process that stopped answering, as the hung page
// dialog lists them, with the widget host and the hang monitor's restarter.
#ifndef CHROME_BROWSER_UI_HUNG_RENDERER_HUNG_PAGES_TABLE_MODEL_H_
#define CHROME_BROWSER_UI_HUNG_RENDERER_HUNG_PAGES_TABLE_MODEL_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"

class HungPagesTableModel {
 public:
  class Delegate {
   public:
    // A listed page changed (its renderer answered again, or it moved on).
    virtual void TabUpdated() = 0;
    // A listed page went away.
    virtual void TabDestroyed() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  explicit HungPagesTableModel(Delegate* delegate);
  HungPagesTableModel(const HungPagesTableModel&) = delete;
  HungPagesTableModel& operator=(const HungPagesTableModel&) = delete;
  ~HungPagesTableModel();

  // Lists the pages of the widget host's process.
  void InitForWebContents(content::WebContents* contents,
                          content::RenderWidgetHost* render_widget_host,
                          base::RepeatingClosure hang_monitor_restarter);
  void Reset();
  // Starts the hang monitor's count again.
  void RestartHangMonitorTimeout();

  int RowCount() const { return static_cast<int>(observers_.size()); }
  std::vector<content::WebContents*> GetHungWebContents() const;
  // The title of a listed page: its title, or its address while it has
  // none.
  std::u16string GetText(int row) const;
  content::RenderWidgetHost* GetRenderWidgetHost() const {
    return render_widget_host_;
  }

  // The renderer answered again: the delegate hears TabUpdated.
  void NotifyTabUpdated();

 private:
  class PageObserver;
  void OnPageDestroyed(PageObserver* observer);

  Delegate* const delegate_;
  content::RenderWidgetHost* render_widget_host_ = nullptr;
  base::RepeatingClosure hang_monitor_restarter_;
  std::vector<std::unique_ptr<PageObserver>> observers_;
};

#endif  // CHROME_BROWSER_UI_HUNG_RENDERER_HUNG_PAGES_TABLE_MODEL_H_
