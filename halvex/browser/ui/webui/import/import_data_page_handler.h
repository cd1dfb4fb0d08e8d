// The import page's handler: lists the sources and the spaces, reads what
// one source holds on the thread pool, runs the chooser for HTML bookmark
// files, starts, cancels and undoes imports through the importer, hands the
// importer's progress and result to the page, opens the system's Full Disk
// Access settings and closes the import card that hosts the page.
#ifndef HALVEX_BROWSER_UI_WEBUI_IMPORT_IMPORT_DATA_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_IMPORT_IMPORT_DATA_PAGE_HANDLER_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "halvex/browser/import/shell_browser_importer.h"
#include "halvex/browser/import/shell_import_readers.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "halvex/browser/ui/webui/import/import_data.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/shell_dialogs/select_file_dialog.h"

namespace content {
class WebContents;
}

class Profile;

namespace halvex {

// What a reading of a source shows the page (counts and errors only).
import_data::mojom::InspectionPtr ToInspection(const ShellImportData& data);
import_data::mojom::InspectionPtr EmptyInspection();
import_data::mojom::ProgressPtr ToProgress(const ShellImportProgress& progress);
import_data::mojom::ResultPtr ToResult(const ShellImportResult& result);

class ImportDataPageHandler : public import_data::mojom::PageHandler,
                              public ShellImportObserver,
                              public ui::SelectFileDialog::Listener {
 public:
  // `web_contents` is the page's and outlives the handler.
  ImportDataPageHandler(
      content::WebContents* web_contents,
      mojo::PendingRemote<import_data::mojom::Page> page,
      mojo::PendingReceiver<import_data::mojom::PageHandler> receiver);
  ImportDataPageHandler(const ImportDataPageHandler&) = delete;
  ImportDataPageHandler& operator=(const ImportDataPageHandler&) = delete;
  ~ImportDataPageHandler() override;

  // import_data::mojom::PageHandler:
  void GetState(GetStateCallback callback) override;
  void Inspect(import_data::mojom::SourceKind kind,
               const std::string& profile,
               InspectCallback callback) override;
  void ChooseHtmlFile(ChooseHtmlFileCallback callback) override;
  void StartImport(import_data::mojom::SourceKind kind,
                   const std::string& profile,
                   bool favorites,
                   bool history,
                   const std::string& space_id) override;
  void CancelImport() override;
  void UndoImport() override;
  void ShowSpaceAndClose() override;
  void OpenFullDiskAccessSettings() override;
  void Close() override;

  // ShellImportObserver:
  void OnImportProgress(const ShellImportProgress& progress) override;
  void OnImportDone(const ShellImportResult& result) override;

  // ui::SelectFileDialog::Listener:
  void FileSelected(const base::FilePath& path, int index) override;
  void FileSelectionCanceled() override;

  const base::FilePath& html_file() const { return html_file_; }

 private:
  void OnSourcesListed(GetStateCallback callback,
                       std::vector<ShellImportSource> sources);
  std::u16string ImportSourceLabel(int32_t kind,
                                   const std::string& profile) const;
  // The profile that receives an import into `space_profile`'s space.
  Profile* TargetProfile(const std::string& space_profile) const;
  // The top-level window the page shows in; null when it shows in none.
  gfx::NativeWindow OwnerWindow() const;

  content::WebContents* const web_contents_;
  mojo::Remote<import_data::mojom::Page> page_;
  mojo::Receiver<import_data::mojom::PageHandler> receiver_;
  std::vector<ShellImportSource> sources_;
  base::FilePath html_file_;
  scoped_refptr<ui::SelectFileDialog> select_file_dialog_;
  ChooseHtmlFileCallback choose_callback_;
  base::WeakPtrFactory<ImportDataPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_IMPORT_IMPORT_DATA_PAGE_HANDLER_H_
