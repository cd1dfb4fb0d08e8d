// The search engines of a profile, in order, with the default one. The
// engines become usable once the service has loaded, which happens in a
// task after Load(). A service over the profile's preferences keeps its
// ordinary engines there, with the next free id, so that they and their
// ids outlive a restart.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "components/search_engines/search_terms_data.h"
#include "components/search_engines/template_url.h"

class PrefRegistrySimple;
class PrefService;
class TemplateURLServiceObserver;

class TemplateURLService {
 public:
  using TemplateURLVector = std::vector<TemplateURL*>;

  TemplateURLService();
  // Reads the engines kept in `prefs`; a stored engine that cannot be read
  // is skipped and logged.
  explicit TemplateURLService(PrefService* prefs);
  TemplateURLService(const TemplateURLService&) = delete;
  TemplateURLService& operator=(const TemplateURLService&) = delete;
  // Tells the observers that the service shuts down.
  ~TemplateURLService();

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  // Starts loading; the service is loaded, and observers told, in a later
  // task. Calling it again does nothing.
  void Load();
  bool loaded() const { return loaded_; }

  void AddObserver(TemplateURLServiceObserver* observer);
  void RemoveObserver(TemplateURLServiceObserver* observer);

  // Adds an engine at the end with the next id; ids are never reused, so an
  // id names one engine for the life of the service. An engine whose
  // keyword is empty or already used is refused (null).
  TemplateURL* Add(std::unique_ptr<TemplateURL> template_url);
  void Remove(const TemplateURL* template_url);
  // Gives an engine of the service a new title, keyword and template; false
  // (and nothing changed) for another engine, or a keyword that is empty or
  // another engine's.
  bool ResetTemplateURL(TemplateURL* url,
                        const std::u16string& title,
                        const std::u16string& keyword,
                        const std::string& search_url);
  // Marks an engine of the service active, which the user chose, so that
  // the browser no longer replaces it by itself, or inactive.
  void SetIsActiveTemplateURL(TemplateURL* url, bool is_active);

  // Every engine, in order.
  TemplateURLVector GetTemplateURLs();
  // Null for an empty or unknown keyword.
  TemplateURL* GetTemplateURLForKeyword(const std::u16string& keyword);
  const TemplateURL* GetDefaultSearchProvider() const { return default_; }
  // `url` must be one of the service's engines, or null.
  void SetUserSelectedDefaultSearchProvider(TemplateURL* url);

  const SearchTermsData& search_terms_data() const {
    return search_terms_data_;
  }

 private:
  void OnLoaded();
  // Stores the engines, then tells the observers once loaded.
  void Changed();
  void NotifyChanged();
  bool Owns(const TemplateURL* url) const;
  void ReadStoredEngines();
  void StoreEngines();

  // The profile's preferences, when they keep the engines.
  PrefService* const prefs_ = nullptr;
  bool loaded_ = false;
  bool load_started_ = false;
  std::vector<std::unique_ptr<TemplateURL>> template_urls_;
  TemplateURL* default_ = nullptr;
  int64_t next_id_ = 1;
  SearchTermsData search_terms_data_;
  base::ObserverList<TemplateURLServiceObserver> observers_;
  base::WeakPtrFactory<TemplateURLService> weak_factory_{this};
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
