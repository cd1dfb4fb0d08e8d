/*
 * Defines the key that files an AddressBubblesController under its page.
 */
#include "chrome/browser/ui/autofill/autofill_bubble_controllers.h"

namespace autofill {

WEB_CONTENTS_USER_DATA_KEY_IMPL(AddressBubblesController);

}  // namespace autofill
