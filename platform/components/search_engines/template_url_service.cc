/*
 * Holds the search engines, finds them by keyword and keeps the ordinary ones in preferences. The
 * constructor reads the stored engines at once; Load only posts the task that marks the service
 * loaded and tells observers. Edits to the engines go through Changed, which writes the list back
 * and, once loaded, notifies. The service owns the engines and hands out raw pointers, which end
 * with Remove. Keywords are unique and not empty, which reading, adding and editing all check.
 */
#include "components/search_engines/template_url_service.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url_service_observer.h"

namespace {

// The ordinary engines, one dictionary each, in order; and the next id as
// decimal text (a 64-bit id does not fit a preference's number).
constexpr char kEnginesPref[] = "search_engines.engines";
constexpr char kNextIdPref[] = "search_engines.next_id";

base::Value::Dict EngineToDict(const TemplateURLData& data) {
  base::Value::Dict dict;
  dict.Set("id", base::NumberToString(data.id));
  dict.Set("short_name", base::UTF16ToUTF8(data.short_name()));
  dict.Set("keyword", base::UTF16ToUTF8(data.keyword()));
  dict.Set("url", data.url());
  dict.Set("active", static_cast<int>(data.is_active));
  dict.Set("safe_for_autoreplace", data.safe_for_autoreplace);
  dict.Set("prepopulate_id", data.prepopulate_id);
  dict.Set("starter_pack_id", data.starter_pack_id);
  dict.Set("created_by_policy", data.created_by_policy);
  return dict;
}

// Null when a field is missing or of the wrong type, the id is not a
// positive number or the keyword is empty.
std::optional<TemplateURLData> EngineFromDict(const base::Value& value) {
  const base::Value::Dict* dict = value.GetIfDict();
  if (!dict) {
    return std::nullopt;
  }
  const std::string* id = dict->FindString("id");
  const std::string* short_name = dict->FindString("short_name");
  const std::string* keyword = dict->FindString("keyword");
  const std::string* url = dict->FindString("url");
  const std::optional<int> active = dict->FindInt("active");
  TemplateURLData data;
  // The range test comes before the cast below: 0 to 2 are the known states, so a stored 3 rejects
  // the entry.
  if (!id || !base::StringToInt64(*id, &data.id) || data.id <= 0 ||
      !short_name || !keyword || keyword->empty() || !url || !active ||
      *active < static_cast<int>(TemplateURLData::ActiveStatus::kUnspecified) ||
      *active > static_cast<int>(TemplateURLData::ActiveStatus::kFalse)) {
    return std::nullopt;
  }
  data.SetShortName(base::UTF8ToUTF16(*short_name));
  data.SetKeyword(base::UTF8ToUTF16(*keyword));
  data.SetURL(*url);
  data.is_active = static_cast<TemplateURLData::ActiveStatus>(*active);
  // These last four fields may be missing and then take a default; only the ones tested above
  // reject the entry.
  data.safe_for_autoreplace =
      dict->FindBool("safe_for_autoreplace").value_or(false);
  data.prepopulate_id = dict->FindInt("prepopulate_id").value_or(0);
  data.starter_pack_id = dict->FindInt("starter_pack_id").value_or(0);
  data.created_by_policy = dict->FindBool("created_by_policy").value_or(false);
  return data;
}

}  // namespace

TemplateURLService::TemplateURLService() = default;

// prefs_ stays null when the engine list is not registered there, and the service then works in
// memory only.
TemplateURLService::TemplateURLService(PrefService* prefs)
    : prefs_(prefs && prefs->FindPreference(kEnginesPref) ? prefs : nullptr) {
  ReadStoredEngines();
}

// static
void TemplateURLService::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kEnginesPref);
  registry->RegisterStringPref(kNextIdPref, "1");
}

void TemplateURLService::ReadStoredEngines() {
  if (!prefs_) {
    return;
  }
  int64_t stored_next = 1;
  // Text that is no number, or a number below 1, starts the ids at 1. The loop then raises the
  // next id past the engines it reads, so a stored 3 with an engine of id 7 gives 8.
  if (!base::StringToInt64(prefs_->GetString(kNextIdPref), &stored_next) ||
      stored_next < 1) {
    stored_next = 1;
  }
  next_id_ = stored_next;
  std::set<int64_t> ids;
  for (const base::Value& value : prefs_->GetList(kEnginesPref)) {
    std::optional<TemplateURLData> data = EngineFromDict(value);
    if (!data) {
      LOG(WARNING) << "Skipping a stored search engine that cannot be read";
      continue;
    }
    // The keyword lookup sees the engines accepted so far, so the first of two duplicates wins. A
    // skipped entry leaves the preference at the next StoreEngines, which writes only engines held
    // here.
    if (ids.contains(data->id) || GetTemplateURLForKeyword(data->keyword())) {
      LOG(WARNING) << "Skipping a stored search engine whose id or keyword "
                      "another one has";
      continue;
    }
    ids.insert(data->id);
    // An id is never given twice, even when the stored next id is behind.
    next_id_ = std::max(next_id_, data->id + 1);
    template_urls_.push_back(std::make_unique<TemplateURL>(*data));
  }
}

void TemplateURLService::StoreEngines() {
  if (!prefs_) {
    return;
  }
  base::Value::List engines;
  for (const std::unique_ptr<TemplateURL>& t : template_urls_) {
    // Engines of extensions come back with their extensions.
    if (t->type() == TemplateURL::NORMAL) {
      engines.Append(EngineToDict(t->data()));
    }
  }
  prefs_->SetList(kEnginesPref, std::move(engines));
  // Stored apart from the list, since the list alone forgets removed engines: after ids 1 and 2,
  // removing 2 must still give 3 next.
  prefs_->SetString(kNextIdPref, base::NumberToString(next_id_));
}
TemplateURLService::~TemplateURLService() {
  // The engines still exist during this call, as members are destroyed after the body.
  for (TemplateURLServiceObserver& observer : observers_) {
    observer.OnTemplateURLServiceShuttingDown();
  }
}

void TemplateURLService::Load() {
  if (load_started_) {
    return;
  }
  load_started_ = true;
  // Posted so that observers hear of it after Load has returned; the weak pointer drops the task
  // if the service is gone by then.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&TemplateURLService::OnLoaded,
                                weak_factory_.GetWeakPtr()));
}

void TemplateURLService::OnLoaded() {
  loaded_ = true;
  NotifyChanged();
}

void TemplateURLService::AddObserver(TemplateURLServiceObserver* observer) {
  observers_.AddObserver(observer);
}

void TemplateURLService::RemoveObserver(TemplateURLServiceObserver* observer) {
  observers_.RemoveObserver(observer);
}

TemplateURL* TemplateURLService::Add(
    std::unique_ptr<TemplateURL> template_url) {
  // A refused engine is destroyed here, since the caller has already given it up.
  if (!template_url || template_url->keyword().empty() ||
      GetTemplateURLForKeyword(template_url->keyword())) {
    return nullptr;
  }
  template_url->data_.id = next_id_++;
  TemplateURL* added = template_url.get();
  template_urls_.push_back(std::move(template_url));
  Changed();
  return added;
}

void TemplateURLService::Remove(const TemplateURL* template_url) {
  // Cleared first, so that default_ does not point to a destroyed engine when observers run.
  if (template_url == default_) {
    default_ = nullptr;
  }
  if (std::erase_if(template_urls_, [&](const std::unique_ptr<TemplateURL>& t) {
        return t.get() == template_url;
      })) {
    Changed();
  }
}

bool TemplateURLService::ResetTemplateURL(TemplateURL* url,
                                          const std::u16string& title,
                                          const std::u16string& keyword,
                                          const std::string& search_url) {
  if (!Owns(url) || keyword.empty()) {
    return false;
  }
  // An engine may keep its own keyword. All checks come before the first write, so false means
  // nothing changed.
  const TemplateURL* holder = GetTemplateURLForKeyword(keyword);
  if (holder && holder != url) {
    return false;
  }
  url->data_.SetShortName(title);
  url->data_.SetKeyword(keyword);
  url->data_.SetURL(search_url);
  Changed();
  return true;
}

void TemplateURLService::SetIsActiveTemplateURL(TemplateURL* url,
                                                bool is_active) {
  if (!Owns(url)) {
    return;
  }
  if (is_active) {
    url->data_.is_active = TemplateURLData::ActiveStatus::kTrue;
    // Only activation clears this flag; turning an engine off leaves it as it was.
    url->data_.safe_for_autoreplace = false;
  } else {
    url->data_.is_active = TemplateURLData::ActiveStatus::kFalse;
  }
  Changed();
}

bool TemplateURLService::Owns(const TemplateURL* url) const {
  // Compares addresses only and does not read through url.
  return url && std::any_of(template_urls_.begin(), template_urls_.end(),
                            [url](const std::unique_ptr<TemplateURL>& t) {
                              return t.get() == url;
                            });
}

void TemplateURLService::Changed() {
  // Stored first, so observers find the preferences up to date. Before loading finishes, edits are
  // stored without a notice, and OnLoaded gives one for all of them.
  StoreEngines();
  if (loaded_) {
    NotifyChanged();
  }
}

TemplateURLService::TemplateURLVector TemplateURLService::GetTemplateURLs() {
  // The result is a snapshot in the order the engines are held; a pointer in it is good until its
  // engine is removed.
  TemplateURLVector result;
  for (const std::unique_ptr<TemplateURL>& t : template_urls_) {
    result.push_back(t.get());
  }
  return result;
}

TemplateURL* TemplateURLService::GetTemplateURLForKeyword(
    const std::u16string& keyword) {
  if (keyword.empty()) {
    return nullptr;
  }
  for (const std::unique_ptr<TemplateURL>& t : template_urls_) {
    // An exact match, so upper and lower case differ.
    if (t->keyword() == keyword) {
      return t.get();
    }
  }
  return nullptr;
}

void TemplateURLService::SetUserSelectedDefaultSearchProvider(
    TemplateURL* url) {
  // Does not go through Changed, because neither preference records the default. Null clears the
  // choice.
  default_ = url;
  if (loaded_) {
    NotifyChanged();
  }
}

void TemplateURLService::NotifyChanged() {
  // Says only that something changed; observers have to ask again for what they need.
  for (TemplateURLServiceObserver& observer : observers_) {
    observer.OnTemplateURLServiceChanged();
  }
}
