// Where the flags page keeps the names of the flag entries the user turned
// on: plain entries by their internal name, an option of a multi-valued
// entry as "<internal name>@<index>".
#ifndef COMPONENTS_FLAGS_UI_FLAGS_STORAGE_H_
#define COMPONENTS_FLAGS_UI_FLAGS_STORAGE_H_

#include <set>
#include <string>

namespace flags_ui {

class FlagsStorage {
 public:
  virtual ~FlagsStorage() = default;

  // The names stored now.
  virtual std::set<std::string> GetFlags() const = 0;
  // Replaces the stored names; false when nothing could be stored.
  virtual bool SetFlags(const std::set<std::string>& flags) = 0;
  // Writes what SetFlags stored to disk now.
  virtual void CommitPendingWrites() = 0;
};

}  // namespace flags_ui

#endif  // COMPONENTS_FLAGS_UI_FLAGS_STORAGE_H_
