/*
 * Gives kDataKeyImpl the single definition that kDataKey refers to.
 */
#include "chrome/browser/ui/autofill/autofill_bubble_handler.h"

namespace autofill {

const int AutofillBubbleHandler::kDataKeyImpl = 0;

}  // namespace autofill
