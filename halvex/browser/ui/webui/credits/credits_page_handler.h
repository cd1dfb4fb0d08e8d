// The credits page's handler and the parser of the platform's credits page,
// whose entries the page draws itself.
#ifndef HALVEX_BROWSER_UI_WEBUI_CREDITS_CREDITS_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_CREDITS_CREDITS_PAGE_HANDLER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "halvex/browser/ui/webui/credits/credits.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

// One entry of the credits: a component, its home page (empty when it has
// none) and its licence text, all unescaped.
struct Credit {
  std::string title;
  std::string homepage;
  std::string license;
  friend bool operator==(const Credit&, const Credit&) = default;
};

// The platform's credits page without its script, parsed.
std::vector<Credit> LoadAndParseCredits();

// The entries of a credits page, in its order: each entry block from its
// start marker to the next one holds a title and a licence text, and may
// hold a link after the title. Blocks without a title or a licence are
// skipped.
std::vector<Credit> ParseCreditsHtml(std::string_view html);

// The text between the first `start` at or after `*pos` (beginning before
// `limit`) and the first `end` after it (beginning at or before `limit`);
// `*pos` then moves past `end`. Nothing, and `*pos` unchanged, otherwise.
std::optional<std::string_view> FindTextBetween(std::string_view text,
                                                size_t* pos,
                                                size_t limit,
                                                std::string_view start,
                                                std::string_view end);

// Undoes one level of HTML escaping of "<", ">", quotes and "&"; other
// entities stay as written.
std::string UnescapeHtml(std::string_view text);

// Answers the credits page: every call loads and parses the credits again
// in the thread pool. A reply due after the handler has gone is dropped.
class CreditsPageHandler : public credits::mojom::PageHandler {
 public:
  explicit CreditsPageHandler(
      mojo::PendingReceiver<credits::mojom::PageHandler> receiver);
  CreditsPageHandler(const CreditsPageHandler&) = delete;
  CreditsPageHandler& operator=(const CreditsPageHandler&) = delete;
  ~CreditsPageHandler() override;

  // credits::mojom::PageHandler:
  void GetCredits(GetCreditsCallback callback) override;

  // The records the page receives for `credits`, every text UTF-8.
  static std::vector<credits::mojom::CreditPtr> ToRecords(
      const std::vector<Credit>& credits);

 private:
  void Reply(GetCreditsCallback callback, std::vector<Credit> credits);

  mojo::Receiver<credits::mojom::PageHandler> receiver_;
  base::WeakPtrFactory<CreditsPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_CREDITS_CREDITS_PAGE_HANDLER_H_
