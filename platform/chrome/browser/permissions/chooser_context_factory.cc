/*
 * Keeps one ObjectPermissionContextBase per profile and chooser type. They live in a Holder
 * attached to the profile as user data, so the returned pointers are owned by the profile and must
 * not be deleted or kept beyond it.
 */
#include "chrome/browser/permissions/chooser_context_factory.h"

#include <map>
#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/profiles/profile.h"
#include "components/permissions/object_permission_context_base.h"

namespace {

const char kChooserContextsKey[] = "ChooserContexts";

struct Holder : public base::SupportsUserData::Data {
  std::map<ContentSettingsType,
           std::unique_ptr<permissions::ObjectPermissionContextBase>>
      contexts;
};

// A new chooser type must be listed here, or GetForProfile returns null for it.
bool KeepsObjects(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::USB_CHOOSER_DATA:
    case ContentSettingsType::SERIAL_CHOOSER_DATA:
    case ContentSettingsType::HID_CHOOSER_DATA:
    case ContentSettingsType::BLUETOOTH_CHOOSER_DATA:
      return true;
    default:
      return false;
  }
}

}  // namespace

// static
permissions::ObjectPermissionContextBase* ChooserContextFactory::GetForProfile(
    Profile* profile,
    ContentSettingsType data_type) {
  // Checked first, so a refused type creates neither a Holder nor a map entry.
  if (!profile || !KeepsObjects(data_type)) {
    return nullptr;
  }
  auto* holder =
      static_cast<Holder*>(profile->GetUserData(kChooserContextsKey));
  if (!holder) {
    auto made = std::make_unique<Holder>();
    holder = made.get();
    profile->SetUserData(kChooserContextsKey, std::move(made));
  }
  // operator[] adds an empty slot for a type not seen before. Being a reference, `context` fills
  // that slot in the map, and the next call finds the same object.
  std::unique_ptr<permissions::ObjectPermissionContextBase>& context =
      holder->contexts[data_type];
  if (!context) {
    context =
        std::make_unique<permissions::ObjectPermissionContextBase>(data_type);
  }
  return context.get();
}
