/*
 * Joins the parts of a location into one string, or gives a fixed text when the function or file
 * name is null.
 */
#include "base/location.h"

namespace base {

std::string Location::ToString() const {
  if (!has_source_info()) {
    return "pc:unknown";
  }
  return std::string(function_name_) + "@" + file_name_ + ":" +
         std::to_string(line_number_);
}

}  // namespace base
