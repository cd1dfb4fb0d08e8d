// The browser side of one flags page: the platform's flag entries as the
// page lists them, setting one, resetting all with a one-step undo, and
// restarting the browser so that the changes apply.
#ifndef HALVEX_BROWSER_UI_WEBUI_FLAGS_FLAGS_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_FLAGS_FLAGS_PAGE_HANDLER_H_

#include <cstdint>
#include <set>
#include <string>

#include "base/values.h"
#include "components/flags_ui/pref_service_flags_storage.h"
#include "halvex/browser/ui/webui/flags/flags.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class PrefService;

namespace halvex {

// The page's record of one entry dictionary of the flag state; `reason`
// is the note of an entry that does not apply to this system (empty for
// one that does).
flags::mojom::FlagPtr FlagFromEntry(const base::Value::Dict& entry,
                                    const std::string& reason);

// Forgets the values the first snapshot of the process recorded.
void ResetFlagsLaunchValuesForTesting();

class FlagsPageHandler : public flags::mojom::PageHandler {
 public:
  // `local_state` holds the stored entries and outlives the handler.
  FlagsPageHandler(PrefService* local_state,
                   mojo::PendingRemote<flags::mojom::Page> page,
                   mojo::PendingReceiver<flags::mojom::PageHandler> handler);
  FlagsPageHandler(const FlagsPageHandler&) = delete;
  FlagsPageHandler& operator=(const FlagsPageHandler&) = delete;
  ~FlagsPageHandler() override;

  // The flags in the page's order (those that apply to this system first)
  // and the undo token; the process's first snapshot also records every
  // flag's value as its launch value.
  flags::mojom::SnapshotPtr BuildSnapshot();

  // flags::mojom::PageHandler:
  void GetSnapshot(GetSnapshotCallback callback) override;
  void SetFlag(const std::string& internal_name,
               const std::string& value) override;
  void ResetAll() override;
  void UndoResetAll(const std::string& token) override;
  void Restart() override;

 private:
  void PushSnapshot();

  flags_ui::PrefServiceFlagsStorage flags_storage_;
  mojo::Remote<flags::mojom::Page> page_;
  mojo::Receiver<flags::mojom::PageHandler> receiver_;
  std::string undo_token_;
  std::set<std::string> saved_flags_;
  int32_t reset_count_ = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_FLAGS_FLAGS_PAGE_HANDLER_H_
