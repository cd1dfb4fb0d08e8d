/*
 * Lays out an address as envelope text. Lines are collected in an order that depends on the
 * country and then joined with newlines. Empty values are dropped on the way, so a missing field
 * leaves no blank line or stray separator.
 */
#include "components/autofill/core/browser/ui/addresses/autofill_address_util.h"

#include <vector>

namespace autofill {

namespace {

void AddLine(std::vector<std::u16string>& lines, std::u16string line) {
  if (!line.empty()) {
    lines.push_back(std::move(line));
  }
}

std::u16string Join(const std::vector<std::u16string>& parts,
                    std::u16string_view separator) {
  std::u16string joined;
  for (const std::u16string& part : parts) {
    if (part.empty()) {
      continue;
    }
    // The separator goes in only once something has been kept, so it never leads or trails.
    if (!joined.empty()) {
      joined += separator;
    }
    joined += part;
  }
  return joined;
}

}  // namespace

std::u16string GetEnvelopeStyleAddress(const AutofillProfile& profile,
                                       const std::string& app_locale,
                                       bool include_recipient,
                                       bool include_country) {
  const std::u16string country = profile.GetRawInfo(ADDRESS_HOME_COUNTRY);
  std::vector<std::u16string> lines;
  if (include_recipient) {
    AddLine(lines, profile.GetRawInfo(NAME_FULL));
  }
  const std::u16string city = profile.GetRawInfo(ADDRESS_HOME_CITY);
  const std::u16string state = profile.GetRawInfo(ADDRESS_HOME_STATE);
  const std::u16string zip = profile.GetRawInfo(ADDRESS_HOME_ZIP);
  // Compares the stored value exactly: an empty country or "cn" takes the other layout.
  if (country == u"CN") {
    // Largest unit first: province, city, then the street.
    AddLine(lines, Join({state, city}, u" "));
    AddLine(lines, profile.GetRawInfo(ADDRESS_HOME_LINE1));
    AddLine(lines, profile.GetRawInfo(ADDRESS_HOME_LINE2));
    AddLine(lines, zip);
  } else {
    AddLine(lines, profile.GetRawInfo(ADDRESS_HOME_LINE1));
    AddLine(lines, profile.GetRawInfo(ADDRESS_HOME_LINE2));
    // Austin, TX and 78701 give "Austin, TX 78701"; without the state it is "Austin 78701". With
    // all three empty, AddLine drops the line.
    AddLine(lines, Join({Join({city, state}, u", "), zip}, u" "));
  }
  if (include_country) {
    AddLine(lines, country);
  }
  return Join(lines, u"\n");
}

}  // namespace autofill
