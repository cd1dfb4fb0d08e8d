/*
 * Keeps the grants of one kind of object in a flat list, searched linearly by origin and value.
 * User and policy grants share the list and differ only in their source, which decides whether a
 * grant can be revoked. Callers receive copies, so changing a returned object does not change the
 * grant.
 */
#include "components/permissions/object_permission_context_base.h"

#include <algorithm>
#include <utility>

#include "base/strings/utf_string_conversions.h"

namespace permissions {

ObjectPermissionContextBase::Object::Object(const url::Origin& origin,
                                            base::Value::Dict value,
                                            SettingSource source)
    : origin(origin), value(std::move(value)), source(source) {}

ObjectPermissionContextBase::Object::~Object() = default;

ObjectPermissionContextBase::ObjectPermissionContextBase(
    ContentSettingsType data_type)
    : data_type_(data_type) {}

ObjectPermissionContextBase::~ObjectPermissionContextBase() = default;

void ObjectPermissionContextBase::GrantObjectPermission(
    const url::Origin& origin,
    base::Value::Dict object) {
  for (const Grant& grant : grants_) {
    // The source is not compared, so an equal policy grant also makes this call a no-op.
    if (grant.origin == origin && grant.value == object) {
      return;
    }
  }
  grants_.push_back({origin, std::move(object), SettingSource::kUser});
}

void ObjectPermissionContextBase::GrantPolicyObjectPermission(
    const url::Origin& origin,
    base::Value::Dict object) {
  grants_.push_back({origin, std::move(object), SettingSource::kPolicy});
}

std::vector<std::unique_ptr<ObjectPermissionContextBase::Object>>
ObjectPermissionContextBase::GetGrantedObjects(
    const url::Origin& origin) const {
  std::vector<std::unique_ptr<Object>> objects;
  for (const Grant& grant : grants_) {
    if (grant.origin == origin) {
      // A Dict cannot be copied implicitly, hence the explicit Clone().
      objects.push_back(std::make_unique<Object>(
          grant.origin, grant.value.Clone(), grant.source));
    }
  }
  return objects;
}

void ObjectPermissionContextBase::RevokeObjectPermission(
    const url::Origin& origin,
    const base::Value::Dict& object) {
  std::erase_if(grants_, [&](const Grant& grant) {
    // Without the source test, a user's revocation would also remove an equal policy grant. If
    // nothing matches, the list stays as it is.
    return grant.source == SettingSource::kUser && grant.origin == origin &&
           grant.value == object;
  });
}

std::u16string ObjectPermissionContextBase::GetObjectDisplayName(
    const base::Value::Dict& object) const {
  // FindString() returns null when the entry is missing or not a string; the name is then empty.
  const std::string* name = object.FindString("name");
  return name ? base::UTF8ToUTF16(*name) : std::u16string();
}

}  // namespace permissions
