// The version page's handler: which product and platform build runs, on
// which system, and where it keeps its data.
#ifndef HALVEX_BROWSER_UI_WEBUI_VERSION_VERSION_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_VERSION_VERSION_PAGE_HANDLER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "halvex/browser/ui/webui/version/version.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

// Every text is UTF-8 (ill-formed paths and arguments with U+FFFD); a
// value that cannot be found is empty.
struct VersionInfo {
  std::string product_name;
  std::string product_version;
  std::string chromium_version;
  std::string revision;
  bool official_build = false;
  std::string os;
  std::string architecture;
  std::string user_data_dir;
  std::string profile_path;
  std::string executable_path;
  std::string command_line;
  friend bool operator==(const VersionInfo&, const VersionInfo&) = default;
};

class VersionPageHandler : public version::mojom::PageHandler {
 public:
  // `profile_dir`: the directory of the page's profile.
  VersionPageHandler(
      mojo::PendingReceiver<version::mojom::PageHandler> receiver,
      const base::FilePath& profile_dir);
  VersionPageHandler(const VersionPageHandler&) = delete;
  VersionPageHandler& operator=(const VersionPageHandler&) = delete;
  ~VersionPageHandler() override;

  // version::mojom::PageHandler:
  // Fills the fixed fields and the command line, then the paths in the
  // thread pool; answers with a fresh record on every call. An answer due
  // after the handler has gone is dropped.
  void GetVersionInfo(GetVersionInfoCallback callback) override;

  static version::mojom::VersionInfoPtr ToRecord(const VersionInfo& info);

  // The three paths, each made absolute with links resolved, or as given
  // when that fails; the user-data directory empty when there is none.
  static VersionInfo FillVersionPaths(VersionInfo info,
                                      const base::FilePath& profile_dir);

 private:
  void Reply(GetVersionInfoCallback callback, VersionInfo info);

  mojo::Receiver<version::mojom::PageHandler> receiver_;
  const base::FilePath profile_dir_;
  base::WeakPtrFactory<VersionPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_VERSION_VERSION_PAGE_HANDLER_H_
