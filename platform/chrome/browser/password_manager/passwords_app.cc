/*
 * Keeps a process-wide list of the pages that asked for the application; the pointers are stored
 * and handed out but never dereferenced here.
 */
#include "chrome/browser/password_manager/passwords_app.h"

#include <utility>

#include "base/logging.h"

namespace {

std::vector<const content::WebContents*>& Requests() {
  static std::vector<const content::WebContents*>* const requests =
      new std::vector<const content::WebContents*>;
  return *requests;
}

}  // namespace

void OpenPasswordsApp(content::WebContents* contents) {
  VLOG(1) << "Open the Passwords application";
  Requests().push_back(contents);
}

std::vector<const content::WebContents*> TakePasswordsAppRequestsForTesting() {
  // Hands over the list and leaves an empty one behind, so each request is reported once.
  return std::exchange(Requests(), {});
}
