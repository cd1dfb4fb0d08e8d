// Lets other code attach data to an object under keys of its own choice.
// The attached data is owned by the object and destroyed with it. Keys are
// addresses, usually of a static member of the data's class, so that no two
// users can collide.
#ifndef BASE_SUPPORTS_USER_DATA_H_
#define BASE_SUPPORTS_USER_DATA_H_

#include <map>
#include <memory>

namespace base {

class SupportsUserData {
 public:
  // Derive from this class to attach data.
  class Data {
   public:
    virtual ~Data() = default;
  };

  SupportsUserData();
  SupportsUserData(const SupportsUserData&) = delete;
  SupportsUserData& operator=(const SupportsUserData&) = delete;
  virtual ~SupportsUserData();

  // The data under |key|, or null.
  Data* GetUserData(const void* key) const;
  // Replaces the data under |key| (destroying the old one); null removes it.
  void SetUserData(const void* key, std::unique_ptr<Data> data);
  void RemoveUserData(const void* key);
  // Hands the data under |key| to the caller, leaving none.
  std::unique_ptr<Data> TakeUserData(const void* key);

 protected:
  // Destroys all attached data now; subclasses call it first in their
  // destructor when the data refers to parts of them.
  void ClearAllUserData();

 private:
  std::map<const void*, std::unique_ptr<Data>> user_data_;
};

}  // namespace base

#endif  // BASE_SUPPORTS_USER_DATA_H_
