/*
 * Derives the short texts that stand for a payment card from its stored number and expiry.
 */
#include "components/autofill/core/browser/data_model/autofill_profile.h"

namespace autofill {

std::u16string CreditCard::LastFourDigits() const {
  std::u16string digits;
  // Separators are skipped, so "12-34 56" gives the digits 123456 and the result "3456".
  for (char16_t c : GetRawInfo(CREDIT_CARD_NUMBER)) {
    if (c >= u'0' && c <= u'9') {
      digits += c;
    }
  }
  return digits.size() <= 4 ? digits : digits.substr(digits.size() - 4);
}

std::u16string CreditCard::AbbreviatedExpirationDateForDisplay() const {
  std::u16string month = GetRawInfo(CREDIT_CARD_EXP_MONTH);
  const std::u16string year = GetRawInfo(CREDIT_CARD_EXP_4_DIGIT_YEAR);
  if (month.empty() || year.size() < 2) {
    return std::u16string();
  }
  // Month "3" and year "2027" give "03/27".
  if (month.size() == 1) {
    month = u"0" + month;
  }
  return month + u"/" + year.substr(year.size() - 2);
}

}  // namespace autofill
