#include "components/search_engines/template_url_service.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/search_engines/template_url_service_observer.h"

TemplateURLService::TemplateURLService() = default;
TemplateURLService::~TemplateURLService() {
  for (TemplateURLServiceObserver& observer : observers_) {
    observer.OnTemplateURLServiceShuttingDown();
  }
}

void TemplateURLService::Load() {
  if (load_started_) {
    return;
  }
  load_started_ = true;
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
  if (!template_url || template_url->keyword().empty() ||
      GetTemplateURLForKeyword(template_url->keyword())) {
    return nullptr;
  }
  template_url->data_.id = next_id_++;
  TemplateURL* added = template_url.get();
  template_urls_.push_back(std::move(template_url));
  if (loaded_) {
    NotifyChanged();
  }
  return added;
}

void TemplateURLService::Remove(const TemplateURL* template_url) {
  if (template_url == default_) {
    default_ = nullptr;
  }
  std::erase_if(template_urls_, [&](const std::unique_ptr<TemplateURL>& t) {
    return t.get() == template_url;
  });
  if (loaded_) {
    NotifyChanged();
  }
}

TemplateURLService::TemplateURLVector TemplateURLService::GetTemplateURLs() {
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
    if (t->keyword() == keyword) {
      return t.get();
    }
  }
  return nullptr;
}

void TemplateURLService::SetUserSelectedDefaultSearchProvider(
    TemplateURL* url) {
  default_ = url;
  if (loaded_) {
    NotifyChanged();
  }
}

void TemplateURLService::NotifyChanged() {
  for (TemplateURLServiceObserver& observer : observers_) {
    observer.OnTemplateURLServiceChanged();
  }
}
