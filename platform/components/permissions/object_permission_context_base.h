// The devices (USB, serial, HID, Bluetooth) that sites of a profile may
// use: one kind of chosen object per context, granted per origin by the
// user or by policy.
#ifndef COMPONENTS_PERMISSIONS_OBJECT_PERMISSION_CONTEXT_BASE_H_
#define COMPONENTS_PERMISSIONS_OBJECT_PERMISSION_CONTEXT_BASE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/common/content_settings_types.h"
#include "url/origin.h"

namespace permissions {

class ObjectPermissionContextBase {
 public:
  struct Object {
    Object(const url::Origin& origin,
           base::Value::Dict value,
           SettingSource source);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    url::Origin origin;
    base::Value::Dict value;
    SettingSource source;
  };

  // |data_type| is the kind of object kept (USB_CHOOSER_DATA and so on).
  explicit ObjectPermissionContextBase(ContentSettingsType data_type);
  ObjectPermissionContextBase(const ObjectPermissionContextBase&) = delete;
  ObjectPermissionContextBase& operator=(const ObjectPermissionContextBase&) =
      delete;
  virtual ~ObjectPermissionContextBase();

  ContentSettingsType data_content_settings_type() const { return data_type_; }

  // The user let |origin| use the object; an equal one is kept once.
  void GrantObjectPermission(const url::Origin& origin,
                             base::Value::Dict object);
  // An administrator's grant; the user cannot take it back.
  void GrantPolicyObjectPermission(const url::Origin& origin,
                                   base::Value::Dict object);
  std::vector<std::unique_ptr<Object>> GetGrantedObjects(
      const url::Origin& origin) const;
  // Takes the user's grant of an object equal to |object| back; policy
  // grants stay.
  void RevokeObjectPermission(const url::Origin& origin,
                              const base::Value::Dict& object);
  // The object's name for people: its "name" entry.
  virtual std::u16string GetObjectDisplayName(
      const base::Value::Dict& object) const;

 private:
  struct Grant {
    url::Origin origin;
    base::Value::Dict value;
    SettingSource source;
  };

  const ContentSettingsType data_type_;
  std::vector<Grant> grants_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_OBJECT_PERMISSION_CONTEXT_BASE_H_
