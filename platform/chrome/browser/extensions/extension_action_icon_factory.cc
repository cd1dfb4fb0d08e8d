/*
 * Picks the icon afresh on each GetIcon call, so a change to the action's own icons shows on the
 * next call without any notice. Only the fallback image is held here: the constructor creates it
 * with this object as its observer, and its change callback is passed on to the factory's own
 * observer.
 */
#include "chrome/browser/extensions/extension_action_icon_factory.h"

#include "extensions/browser/extension_action.h"

ExtensionActionIconFactory::ExtensionActionIconFactory(
    content::BrowserContext* context,
    const extensions::Extension* extension,
    extensions::ExtensionAction* action,
    Observer* observer)
    : extension_(extension), action_(action), observer_(observer) {
  const extensions::ExtensionIconSet& icons = action_->default_icon().empty()
                                                  ? extension->icons()
                                                  : action_->default_icon();
  default_icon_ = std::make_unique<extensions::IconImage>(
      context, extension, icons, kActionIconSize,
      extensions::GetDefaultExtensionIcon(kActionIconSize), this);
}

ExtensionActionIconFactory::~ExtensionActionIconFactory() = default;

gfx::Image ExtensionActionIconFactory::GetIcon(int tab_id) {
  gfx::Image icon = action_->GetExplicitlySetIcon(tab_id);
  if (icon.IsEmpty()) {
    icon = action_->GetDeclarativeIcon(tab_id);
  }
  if (icon.IsEmpty()) {
    // Made in the constructor, so it needs no null check here.
    icon = default_icon_->image();
  }
  return icon;
}

void ExtensionActionIconFactory::OnExtensionIconImageChanged(
    extensions::IconImage* image) {
  // The observer is optional: with null, the new image is simply returned by the next GetIcon.
  if (observer_) {
    observer_->OnIconUpdated();
  }
}
