/*
 * Looks up localized texts and compiled-in data resources. A text comes from the first source that
 * has it, and only a text from the locale pack goes on through the override function and the
 * mangling. Texts belong to a bundle, usually the shared one, which has to be set up before it is
 * fetched. The data tables and the override function are process-wide and work without a bundle.
 */
#include "ui/base/resource/resource_bundle.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"

namespace ui {

namespace {

ResourceBundle* g_shared_instance = nullptr;
// Atomic, so it can be replaced while another thread looks up a text.
std::atomic<ResourceBundle::LocalizedStringOverride> g_string_override{nullptr};

// Makes untranslated or clipped texts easy to spot: accents on the ASCII
// vowels, in brackets.
std::u16string MangleLocalizedString(const std::u16string& text) {
  static constexpr struct {
    char16_t plain;
    char16_t accented;
  } kAccents[] = {
      {u'a', u'\u00e5'}, {u'e', u'\u00e9'}, {u'i', u'\u00ee'},
      {u'o', u'\u00f6'}, {u'u', u'\u00fc'}, {u'A', u'\u00c5'},
      {u'E', u'\u00c9'}, {u'I', u'\u00ce'}, {u'O', u'\u00d6'},
      {u'U', u'\u00dc'},
  };
  std::u16string mangled = u"[";
  // Works on single UTF-16 units; those that are not ASCII vowels, surrogates included, pass
  // through unchanged.
  for (char16_t c : text) {
    char16_t out = c;
    for (const auto& accent : kAccents) {
      if (accent.plain == c) {
        out = accent.accented;
        break;
      }
    }
    mangled += out;
  }
  mangled += u']';
  return mangled;
}

// The lock guards the list, not the resources: each span refers to an array that its caller must
// keep in place.
struct DataTables {
  std::mutex lock;
  std::vector<std::span<const ResourceBundle::DataResource>> tables;
};

DataTables& GetDataTables() {
  // Created on first use and not deleted, so it stays usable while static objects are destroyed at
  // exit.
  static DataTables* tables = new DataTables;
  return *tables;
}

const ResourceBundle::DataResource* FindDataResource(int id) {
  DataTables& tables = GetDataTables();
  std::lock_guard<std::mutex> hold(tables.lock);
  // Tables are searched in the order they were added, so the earliest one wins if two share an id.
  for (const auto& table : tables.tables) {
    for (const auto& resource : table) {
      if (resource.id == id) {
        // This points into the table's own array, so it stays valid after the lock is released and
        // when the vector grows.
        return &resource;
      }
    }
  }
  return nullptr;
}

}  // namespace

// static
void ResourceBundle::AddDataResources(std::span<const DataResource> table) {
  DataTables& tables = GetDataTables();
  std::lock_guard<std::mutex> hold(tables.lock);
  for (const auto& known : tables.tables) {
    // The start address identifies a table; its length is not compared.
    if (known.data() == table.data()) {
      return;
    }
  }
  tables.tables.push_back(table);
}

// static
std::string_view ResourceBundle::GetRawDataResource(int id) {
  const DataResource* resource = FindDataResource(id);
  // A missing resource and one without bytes look alike here; HasDataResource tells them apart.
  return resource ? resource->data : std::string_view();
}

// static
bool ResourceBundle::HasDataResource(int id) {
  return FindDataResource(id) != nullptr;
}

// static
void ResourceBundle::InitSharedInstance(Delegate* delegate) {
  CHECK(!g_shared_instance) << "the resource bundle is already set up";
  g_shared_instance = new ResourceBundle(delegate);
}

// static
void ResourceBundle::CleanupSharedInstance() {
  delete g_shared_instance;
  // Cleared so that InitSharedInstance can run again.
  g_shared_instance = nullptr;
}

// static
bool ResourceBundle::HasSharedInstance() {
  return g_shared_instance != nullptr;
}

// static
ResourceBundle& ResourceBundle::GetSharedInstance() {
  CHECK(g_shared_instance) << "the resource bundle is not set up";
  return *g_shared_instance;
}

// static
void ResourceBundle::SetLocalizedStringOverride(
    LocalizedStringOverride function) {
  g_string_override.store(function);
}

// static
ResourceBundle::LocalizedStringOverride
ResourceBundle::GetLocalizedStringOverride() {
  return g_string_override.load();
}

ResourceBundle::ResourceBundle(Delegate* delegate) : delegate_(delegate) {}

ResourceBundle::~ResourceBundle() = default;

void ResourceBundle::SetLocaleResources(std::map<int, std::string> utf8_texts) {
  // Texts set through OverrideLocaleStringResource stay and still win over the new pack.
  locale_texts_ = std::move(utf8_texts);
}

void ResourceBundle::OverrideLocaleStringResource(int message_id,
                                                  const std::u16string& text) {
  overridden_locale_strings_[message_id] = text;
}

std::u16string ResourceBundle::GetLocalizedString(int message_id) {
  auto overridden = overridden_locale_strings_.find(message_id);
  if (overridden != overridden_locale_strings_.end()) {
    return overridden->second;
  }
  std::u16string text;
  if (delegate_ && delegate_->GetLocalizedString(message_id, &text)) {
    return text;
  }
  auto found = locale_texts_.find(message_id);
  if (found == locale_texts_.end()) {
    LOG(WARNING) << "unable to find message id " << message_id;
    // Returns before the mangling, so a missing text is empty and not "[]".
    return std::u16string();
  }
  text = base::UTF8ToUTF16(found->second);
  // Loaded once into a local, so the pointer tested is the pointer called even if another thread
  // clears it meanwhile.
  if (LocalizedStringOverride string_override = g_string_override.load()) {
    string_override(message_id, &text);
  }
  if (mangle_localized_strings_) {
    text = MangleLocalizedString(text);
  }
  return text;
}

}  // namespace ui
