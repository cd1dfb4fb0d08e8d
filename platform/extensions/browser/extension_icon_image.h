// An extension's icon at one size, loaded from the best-fitting file of an
// icon set: it shows `default_icon` until the file is read and decoded on a
// background sequence, and keeps it when the file is missing or not an
// image. The observer hears when the image changes.
#ifndef EXTENSIONS_BROWSER_EXTENSION_ICON_IMAGE_H_
#define EXTENSIONS_BROWSER_EXTENSION_ICON_IMAGE_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "extensions/common/extension.h"
#include "extensions/common/extension_icon_set.h"
#include "ui/gfx/image/image.h"

namespace content {
class BrowserContext;
}

namespace extensions {

// The platform's grey puzzle-piece placeholder, `size` pixels square.
gfx::Image GetDefaultExtensionIcon(int size = 32);

// The picture of PNG bytes; empty when they are not a PNG, or larger than
// 1024 pixels on a side.
gfx::Image DecodePngImage(const std::string& bytes);

class IconImage {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnExtensionIconImageChanged(IconImage* image) = 0;
    virtual void OnExtensionIconImageDestroyed(IconImage* image) {}
  };

  IconImage(content::BrowserContext* context,
            const Extension* extension,
            const ExtensionIconSet& icon_set,
            int resource_size_in_dip,
            const gfx::Image& default_icon,
            Observer* observer);
  IconImage(const IconImage&) = delete;
  IconImage& operator=(const IconImage&) = delete;
  ~IconImage();

  const gfx::Image& image() const { return image_; }
  // Whether the file was read and decoded (false while loading or when it
  // failed, and the default shows).
  bool did_load() const { return did_load_; }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void OnLoaded(gfx::Image image);

  gfx::Image image_;
  bool did_load_ = false;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<IconImage> weak_factory_{this};
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_ICON_IMAGE_H_
