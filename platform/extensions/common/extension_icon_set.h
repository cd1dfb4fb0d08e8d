// An extension's icons: pixel size to the file (relative to the extension's
// folder) drawn at that size.
#ifndef EXTENSIONS_COMMON_EXTENSION_ICON_SET_H_
#define EXTENSIONS_COMMON_EXTENSION_ICON_SET_H_

#include <map>
#include <string>

namespace extensions {

class ExtensionIconSet {
 public:
  enum class Match {
    // The exact size only.
    kExactly,
    // The exact size, else the smallest larger one.
    kBigger,
    // The exact size, else the largest smaller one.
    kSmaller,
  };

  ExtensionIconSet();
  ExtensionIconSet(const ExtensionIconSet&);
  ExtensionIconSet& operator=(const ExtensionIconSet&);
  ~ExtensionIconSet();

  void Add(int size, const std::string& path);
  bool empty() const { return map_.empty(); }
  const std::map<int, std::string>& map() const { return map_; }

  // The path for `size` by `match`; empty when none fits.
  const std::string& Get(int size, Match match) const;
  // The icon to show at `size`: a bigger one, else the biggest smaller one.
  const std::string& GetBestFor(int size) const;

 private:
  std::map<int, std::string> map_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_EXTENSION_ICON_SET_H_
