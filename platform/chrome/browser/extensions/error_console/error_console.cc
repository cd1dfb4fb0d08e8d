/*
 * Collects extension errors per browser context, which owns the console through its user data. A
 * report passes the extension's type mask, replaces an equal earlier error, is trimmed to the
 * limit and is then announced to observers. An extension without a stored mask reports everything.
 */
#include "chrome/browser/extensions/error_console/error_console.h"

#include <utility>

#include "base/no_destructor.h"
#include "content/public/browser/browser_context.h"

namespace extensions {

namespace {

const char kErrorConsoleKey[] = "ErrorConsole";

// Each type is one bit of the mask: the type with value 2 has bit 1 << 2 = 4.
int TypeBit(ExtensionError::Type type) {
  return 1 << static_cast<int>(type);
}

}  // namespace

// static
ErrorConsole* ErrorConsole::Get(content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* console =
          static_cast<ErrorConsole*>(context->GetUserData(kErrorConsoleKey))) {
    return console;
  }
  auto console = std::make_unique<ErrorConsole>();
  ErrorConsole* raw = console.get();
  context->SetUserData(kErrorConsoleKey, std::move(console));
  return raw;
}

ErrorConsole::ErrorConsole() = default;

ErrorConsole::~ErrorConsole() {
  for (Observer& observer : observers_) {
    observer.OnErrorConsoleDestroyed();
  }
}

void ErrorConsole::ReportError(std::unique_ptr<ExtensionError> error) {
  if (!error ||
      (ReportingMask(error->extension_id()) & TypeBit(error->type())) == 0) {
    return;
  }
  // Looked up only after the mask check, so a dropped error creates no empty entry.
  ErrorList& list = errors_[error->extension_id()];
  const ExtensionError* added = nullptr;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->IsEqual(*error)) {
      // The same error again: it moves to the end, counted once more.
      error->set_occurrences((*it)->occurrences() + 1);
      list.erase(it);
      break;
    }
  }
  list.push_back(std::move(error));
  added = list.back().get();
  // With 100 kept, a new error makes 101 and the front one goes, while a repeat stays at 100. The
  // new error is at the back, so `added` stays valid.
  while (list.size() > kMaxErrorsPerExtension) {
    list.pop_front();
  }
  for (Observer& observer : observers_) {
    observer.OnErrorAdded(added);
  }
}

const ErrorConsole::ErrorList& ErrorConsole::GetErrorsForExtension(
    const ExtensionId& extension_id) const {
  // The function returns a reference, so the empty list must outlive the call.
  static const base::NoDestructor<ErrorList> kNone;
  auto it = errors_.find(extension_id);
  return it == errors_.end() ? *kNone : it->second;
}

void ErrorConsole::RemoveErrors(const ExtensionId& extension_id) {
  // The errors are gone before observers hear of it, and nobody is told when there were none.
  if (errors_.erase(extension_id) == 0) {
    return;
  }
  const std::set<ExtensionId> removed = {extension_id};
  for (Observer& observer : observers_) {
    observer.OnErrorsRemoved(removed);
  }
}

void ErrorConsole::SetReportingForExtension(const ExtensionId& extension_id,
                                            ExtensionError::Type type,
                                            bool enabled) {
  // Starts from the mask in effect, so the first switch-off for an extension leaves its other
  // types on.
  int mask = ReportingMask(extension_id);
  mask = enabled ? (mask | TypeBit(type)) : (mask & ~TypeBit(type));
  reporting_masks_[extension_id] = mask;
}

void ErrorConsole::SetReportingAllForExtension(const ExtensionId& extension_id,
                                               bool enabled) {
  // Overwrites earlier single-type choices. A stored 0 means all off, unlike a missing entry,
  // which means all on.
  reporting_masks_[extension_id] = enabled ? ExtensionError::kAllTypesMask : 0;
}

bool ErrorConsole::IsReportingEnabledForExtension(
    const ExtensionId& extension_id,
    ExtensionError::Type type) const {
  return (ReportingMask(extension_id) & TypeBit(type)) != 0;
}

void ErrorConsole::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ErrorConsole::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

int ErrorConsole::ReportingMask(const ExtensionId& extension_id) const {
  auto it = reporting_masks_.find(extension_id);
  return it == reporting_masks_.end() ? ExtensionError::kAllTypesMask
                                      : it->second;
}

}  // namespace extensions
