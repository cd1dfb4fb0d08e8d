// An address laid out for an envelope, in the conventions of its country.
#ifndef COMPONENTS_AUTOFILL_CORE_BROWSER_UI_ADDRESSES_AUTOFILL_ADDRESS_UTIL_H_
#define COMPONENTS_AUTOFILL_CORE_BROWSER_UI_ADDRESSES_AUTOFILL_ADDRESS_UTIL_H_

#include <string>

#include "components/autofill/core/browser/data_model/autofill_profile.h"

namespace autofill {

// Lines separated by "\n": (the recipient), the street lines, the locality
// line of the country's format, (the country). The recipient and country
// are left out unless asked for.
std::u16string GetEnvelopeStyleAddress(const AutofillProfile& profile,
                                       const std::string& app_locale,
                                       bool include_recipient,
                                       bool include_country);

}  // namespace autofill

#endif  // COMPONENTS_AUTOFILL_CORE_BROWSER_UI_ADDRESSES_AUTOFILL_ADDRESS_UTIL_H_
