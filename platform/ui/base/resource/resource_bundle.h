// The process's localized texts. A text is looked up by message id in, in
// this order: the table of overridden locale strings, the delegate, and the
// locale resource pack. Texts from the pack are decoded to UTF-16, passed
// to the installed text override (when there is one) and then, when
// pseudo-locale mangling is on, mangled.
#ifndef UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
#define UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace ui {

class ResourceBundle {
 public:
  // Rewrites a text of the locale pack in place.
  using LocalizedStringOverride = void (*)(int message_id,
                                           std::u16string* text);

  // Supplies texts ahead of the locale pack.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // True when it supplied the text of `message_id`.
    virtual bool GetLocalizedString(int message_id,
                                    std::u16string* value) const = 0;
  };

  // One compiled-in data resource (a page's file, a template): its id and
  // its bytes.
  struct DataResource {
    int id;
    std::string_view data;
  };

  // Adds a table of data resources for the process's life; tables are
  // compiled in, so adding one twice changes nothing.
  static void AddDataResources(std::span<const DataResource> table);
  // The bytes of resource `id`; empty when no table has it.
  static std::string_view GetRawDataResource(int id);
  static bool HasDataResource(int id);

  // The process-wide instance. `delegate` may be null and must outlive it.
  static void InitSharedInstance(Delegate* delegate);
  static void CleanupSharedInstance();
  static bool HasSharedInstance();
  static ResourceBundle& GetSharedInstance();

  // The process-wide text override (a plain function, null for none);
  // setting it replaces any earlier one.
  static void SetLocalizedStringOverride(LocalizedStringOverride function);
  static LocalizedStringOverride GetLocalizedStringOverride();

  explicit ResourceBundle(Delegate* delegate);
  ResourceBundle(const ResourceBundle&) = delete;
  ResourceBundle& operator=(const ResourceBundle&) = delete;
  ~ResourceBundle();

  // Takes the texts of the loaded locale pack (UTF-8, by message id),
  // replacing the previous pack's.
  void SetLocaleResources(std::map<int, std::string> utf8_texts);

  // Makes `message_id` answer `text` ahead of the delegate and the pack.
  void OverrideLocaleStringResource(int message_id, const std::u16string& text);

  // Pseudo-locale mangling (--mangle-localized-strings) of pack texts.
  void set_mangle_localized_strings(bool mangle) {
    mangle_localized_strings_ = mangle;
  }

  // The text of `message_id`; empty when no source has it.
  std::u16string GetLocalizedString(int message_id);

 private:
  Delegate* const delegate_;
  std::map<int, std::string> locale_texts_;
  std::map<int, std::u16string> overridden_locale_strings_;
  bool mangle_localized_strings_ = false;
};

}  // namespace ui

#endif  // UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
