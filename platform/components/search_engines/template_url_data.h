#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_DATA_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_DATA_H_

#include <cstdint>
#include <string>

// The stored fields of a search engine.
struct TemplateURLData {
  enum class ActiveStatus {
    kUnspecified = 0,
    kTrue,
    kFalse,
  };

  TemplateURLData();
  TemplateURLData(const TemplateURLData&);
  TemplateURLData& operator=(const TemplateURLData&);
  ~TemplateURLData();

  void SetShortName(const std::u16string& short_name) {
    short_name_ = short_name;
  }
  void SetKeyword(const std::u16string& keyword) { keyword_ = keyword; }
  void SetURL(const std::string& url) { url_ = url; }
  const std::u16string& short_name() const { return short_name_; }
  const std::u16string& keyword() const { return keyword_; }
  const std::string& url() const { return url_; }

  int64_t id = 0;
  bool created_by_policy = false;
  ActiveStatus is_active = ActiveStatus::kTrue;
  // Non-zero for the built-in "@" engines.
  int starter_pack_id = 0;
  // Non-zero for engines of the built-in list.
  int prepopulate_id = 0;
  // The browser added the engine itself rather than the user.
  bool safe_for_autoreplace = false;

 private:
  std::u16string short_name_;
  std::u16string keyword_;
  std::string url_;
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_DATA_H_
