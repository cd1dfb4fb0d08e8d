// The search engines of a profile, in order, with the default one. The
// engines become usable once the service has loaded, which happens in a
// task after Load().
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "components/search_engines/search_terms_data.h"
#include "components/search_engines/template_url.h"

class TemplateURLServiceObserver;

class TemplateURLService {
 public:
  using TemplateURLVector = std::vector<TemplateURL*>;

  TemplateURLService();
  TemplateURLService(const TemplateURLService&) = delete;
  TemplateURLService& operator=(const TemplateURLService&) = delete;
  // Tells the observers that the service shuts down.
  ~TemplateURLService();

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
  void NotifyChanged();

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
