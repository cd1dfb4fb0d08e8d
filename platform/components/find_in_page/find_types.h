// What ending a find session does with the page's selection and with the
// results shown.
#ifndef COMPONENTS_FIND_IN_PAGE_FIND_TYPES_H_
#define COMPONENTS_FIND_IN_PAGE_FIND_TYPES_H_

namespace find_in_page {

enum class SelectionAction {
  // The active match stays selected.
  kKeep,
  // Nothing stays selected.
  kClear,
  // The active match is clicked.
  kActivate,
};

enum class ResultAction {
  kClear,
  kKeep,
};

}  // namespace find_in_page

#endif  // COMPONENTS_FIND_IN_PAGE_FIND_TYPES_H_
