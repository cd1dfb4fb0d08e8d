// A source of preference values, keyed by dotted paths ("a.b.c" is the
// member "c" of the dictionary "b" of the dictionary "a").
#ifndef COMPONENTS_PREFS_PREF_STORE_H_
#define COMPONENTS_PREFS_PREF_STORE_H_

#include <string_view>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/values.h"

class PrefStore : public base::RefCounted<PrefStore> {
 public:
  class Observer {
   public:
    virtual void OnPrefValueChanged(std::string_view key) {}
    virtual void OnInitializationCompleted(bool succeeded) {}

   protected:
    virtual ~Observer() = default;
  };

  PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  bool HasObservers() const { return !observers_.empty(); }

  virtual bool IsInitializationComplete() const;
  // True, with `result` set, when the store has a value at `key`.
  virtual bool GetValue(std::string_view key,
                        const base::Value** result) const = 0;
  // A copy of every value, as nested dictionaries.
  virtual base::Value::Dict GetValues() const = 0;

 protected:
  friend class base::RefCounted<PrefStore>;
  virtual ~PrefStore();

  void NotifyPrefValueChanged(std::string_view key);
  void NotifyInitializationCompleted(bool succeeded);

 private:
  std::vector<Observer*> observers_;
};

#endif  // COMPONENTS_PREFS_PREF_STORE_H_
