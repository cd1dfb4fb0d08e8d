// The file manager's move to the Trash: the item goes into the user's
// Trash folder (<home>/.Trash, made when missing) under its own name, or
// under "<stem> 2<ext>", "<stem> 3<ext>", ... when that name is taken; an
// item already in the Trash is never replaced.
#ifndef MAC_FOUNDATION_NS_FILE_MANAGER_H_
#define MAC_FOUNDATION_NS_FILE_MANAGER_H_

#include "base/files/file_path.h"

class NSFileManager {
 public:
  static NSFileManager* defaultManager();

  // True when `item` was moved into the Trash; `resulting` (optional) gets
  // its path there. False for a missing item, an empty or relative path,
  // one naming the Trash itself or a path inside it, and when the home
  // folder is unknown.
  bool trashItemAtPath(const base::FilePath& item,
                       base::FilePath* resulting) const;

 private:
  NSFileManager() = default;
};

#endif  // MAC_FOUNDATION_NS_FILE_MANAGER_H_
