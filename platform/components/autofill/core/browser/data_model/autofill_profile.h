// An address profile and a payment card as form filling keeps them: values
// by field type.
#ifndef COMPONENTS_AUTOFILL_CORE_BROWSER_DATA_MODEL_AUTOFILL_PROFILE_H_
#define COMPONENTS_AUTOFILL_CORE_BROWSER_DATA_MODEL_AUTOFILL_PROFILE_H_

#include <map>
#include <string>

namespace autofill {

// The platform's field types, by their values.
enum FieldType {
  NAME_FULL = 7,
  EMAIL_ADDRESS = 9,
  PHONE_HOME_WHOLE_NUMBER = 14,
  ADDRESS_HOME_LINE1 = 30,
  ADDRESS_HOME_LINE2 = 31,
  ADDRESS_HOME_CITY = 33,
  ADDRESS_HOME_STATE = 34,
  ADDRESS_HOME_ZIP = 35,
  ADDRESS_HOME_COUNTRY = 36,
  CREDIT_CARD_NAME_FULL = 51,
  CREDIT_CARD_NUMBER = 52,
  CREDIT_CARD_EXP_MONTH = 53,
  CREDIT_CARD_EXP_4_DIGIT_YEAR = 55,
};

class FormDataStore {
 public:
  std::u16string GetRawInfo(FieldType type) const {
    auto it = values_.find(type);
    return it == values_.end() ? std::u16string() : it->second;
  }
  void SetRawInfo(FieldType type, std::u16string value) {
    values_[type] = std::move(value);
  }

 private:
  std::map<FieldType, std::u16string> values_;
};

class AutofillProfile : public FormDataStore {};

class CreditCard : public FormDataStore {
 public:
  // "Visa", "Mastercard", ...; empty for an unknown network.
  std::u16string NetworkForDisplay() const { return network_; }
  void set_network(std::u16string network) { network_ = std::move(network); }
  // The last four digits of the number (all of it when shorter).
  std::u16string LastFourDigits() const;
  // "MM/YY"; empty without a month or a year.
  std::u16string AbbreviatedExpirationDateForDisplay() const;

 private:
  std::u16string network_;
};

}  // namespace autofill

#endif  // COMPONENTS_AUTOFILL_CORE_BROWSER_DATA_MODEL_AUTOFILL_PROFILE_H_
