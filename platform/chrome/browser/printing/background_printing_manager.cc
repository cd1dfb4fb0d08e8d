/*
 * Owns print-preview contents in one process-wide list until their browser context is cleared.
 * Both the query and the deletion match entries by comparing context pointers, and both
 * dereference every entry, so the list must hold no null between calls.
 */
#include "chrome/browser/printing/background_printing_manager.h"

#include <algorithm>
#include <utility>

#include "base/no_destructor.h"
#include "content/public/browser/web_contents.h"

namespace printing {

// static
BackgroundPrintingManager* BackgroundPrintingManager::GetInstance() {
  // NoDestructor never runs the destructor, so contents still held at process exit are not
  // destroyed by it.
  static base::NoDestructor<BackgroundPrintingManager> instance;
  return instance.get();
}

BackgroundPrintingManager::BackgroundPrintingManager() = default;
BackgroundPrintingManager::~BackgroundPrintingManager() = default;

void BackgroundPrintingManager::OwnPrintPreviewContents(
    std::unique_ptr<content::WebContents> contents) {
  preview_contents_.push_back(std::move(contents));
}

void BackgroundPrintingManager::DeletePreviewContentsForBrowserContext(
    content::BrowserContext* context) {
  // Taken out first: a contents may look at the list while it goes.
  std::vector<std::unique_ptr<content::WebContents>> doomed;
  for (auto& contents : preview_contents_) {
    if (contents->GetBrowserContext() == context) {
      doomed.push_back(std::move(contents));
    }
  }
  // Moving an entry out leaves a null slot behind. These go before the doomed contents are
  // destroyed, because a call to HasPrintPreviewContents during that destruction would dereference
  // them.
  std::erase(preview_contents_, nullptr);
  doomed.clear();
}

bool BackgroundPrintingManager::HasPrintPreviewContents(
    const content::BrowserContext* context) const {
  return std::any_of(preview_contents_.begin(), preview_contents_.end(),
                     [context](const auto& contents) {
                       return contents->GetBrowserContext() == context;
                     });
}

}  // namespace printing
