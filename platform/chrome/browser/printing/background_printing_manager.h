// Holds the print-preview contents that keep printing after their tab has
// gone, until the job is done or their browser context goes.
#ifndef CHROME_BROWSER_PRINTING_BACKGROUND_PRINTING_MANAGER_H_
#define CHROME_BROWSER_PRINTING_BACKGROUND_PRINTING_MANAGER_H_

#include <memory>
#include <vector>

namespace content {
class BrowserContext;
class WebContents;
}  // namespace content

namespace printing {

class BackgroundPrintingManager {
 public:
  static BackgroundPrintingManager* GetInstance();

  BackgroundPrintingManager();
  BackgroundPrintingManager(const BackgroundPrintingManager&) = delete;
  BackgroundPrintingManager& operator=(const BackgroundPrintingManager&) =
      delete;
  ~BackgroundPrintingManager();

  void OwnPrintPreviewContents(std::unique_ptr<content::WebContents> contents);
  // Destroys the print-preview contents of |context|.
  void DeletePreviewContentsForBrowserContext(content::BrowserContext* context);
  bool HasPrintPreviewContents(const content::BrowserContext* context) const;

 private:
  std::vector<std::unique_ptr<content::WebContents>> preview_contents_;
};

}  // namespace printing

#endif  // CHROME_BROWSER_PRINTING_BACKGROUND_PRINTING_MANAGER_H_
