// The import page's browser-to-page interface as a test page: keeps every
// progress and result the browser sends.
#ifndef HALVEX_BROWSER_UI_WEBUI_IMPORT_TEST_RECORDING_IMPORT_PAGE_H_
#define HALVEX_BROWSER_UI_WEBUI_IMPORT_TEST_RECORDING_IMPORT_PAGE_H_

#include <utility>
#include <vector>

#include "halvex/browser/ui/webui/import/import_data.mojom.h"

namespace halvex::test {

class RecordingImportPage : public import_data::mojom::Page {
 public:
  void OnProgress(import_data::mojom::ProgressPtr progress) override {
    progresses.push_back(std::move(progress));
  }
  void OnDone(import_data::mojom::ResultPtr result) override {
    results.push_back(std::move(result));
  }

  std::vector<import_data::mojom::ProgressPtr> progresses;
  std::vector<import_data::mojom::ResultPtr> results;
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_UI_WEBUI_IMPORT_TEST_RECORDING_IMPORT_PAGE_H_
