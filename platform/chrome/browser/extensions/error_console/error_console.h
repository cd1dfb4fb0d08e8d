// The errors the extensions of a browser context ran into, kept per
// extension, oldest first, with observers told of each change. Each
// extension has a reporting switch per kind of error: an error of a kind
// that is switched off is dropped. The same error again counts one more
// occurrence of the one kept; at most kMaxErrorsPerExtension are kept per
// extension, the oldest dropped first.
#ifndef CHROME_BROWSER_EXTENSIONS_ERROR_CONSOLE_ERROR_CONSOLE_H_
#define CHROME_BROWSER_EXTENSIONS_ERROR_CONSOLE_ERROR_CONSOLE_H_

#include <deque>
#include <map>
#include <memory>
#include <set>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"
#include "extensions/browser/extension_error.h"
#include "extensions/common/extension.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ErrorConsole : public base::SupportsUserData::Data {
 public:
  using ErrorList = std::deque<std::unique_ptr<ExtensionError>>;

  class Observer : public base::CheckedObserver {
   public:
    // `error` was kept, or counted once more.
    virtual void OnErrorAdded(const ExtensionError* error) {}
    // The errors of these extensions were removed.
    virtual void OnErrorsRemoved(const std::set<ExtensionId>& extension_ids) {}
    // The console goes: observers let go of it.
    virtual void OnErrorConsoleDestroyed() {}
  };

  static constexpr size_t kMaxErrorsPerExtension = 100;

  static ErrorConsole* Get(content::BrowserContext* context);

  ErrorConsole();
  ErrorConsole(const ErrorConsole&) = delete;
  ErrorConsole& operator=(const ErrorConsole&) = delete;
  ~ErrorConsole() override;

  // Keeps `error` unless its extension's reporting of its kind is off.
  void ReportError(std::unique_ptr<ExtensionError> error);
  // The errors kept for `extension_id`, oldest first (an empty list for an
  // extension without any).
  const ErrorList& GetErrorsForExtension(const ExtensionId& extension_id) const;
  void RemoveErrors(const ExtensionId& extension_id);

  // Switches the reporting of one kind, or of every kind, for the
  // extension. Switching a kind off drops nothing already kept.
  void SetReportingForExtension(const ExtensionId& extension_id,
                                ExtensionError::Type type,
                                bool enabled);
  void SetReportingAllForExtension(const ExtensionId& extension_id,
                                   bool enabled);
  // Every kind is reported until it is switched off.
  bool IsReportingEnabledForExtension(const ExtensionId& extension_id,
                                      ExtensionError::Type type) const;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  int ReportingMask(const ExtensionId& extension_id) const;

  std::map<ExtensionId, ErrorList> errors_;
  std::map<ExtensionId, int> reporting_masks_;
  base::ObserverList<Observer> observers_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_ERROR_CONSOLE_ERROR_CONSOLE_H_
