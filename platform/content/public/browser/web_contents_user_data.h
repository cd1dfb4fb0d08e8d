// Data attached to one web contents, at most one object of each class,
// owned by the contents and destroyed with it.
//
//   class FooTabHelper : public content::WebContentsUserData<FooTabHelper> {
//    private:
//     friend class content::WebContentsUserData<FooTabHelper>;
//     explicit FooTabHelper(content::WebContents* contents);
//     WEB_CONTENTS_USER_DATA_KEY_DECL();
//   };
//   // foo_tab_helper.cc
//   WEB_CONTENTS_USER_DATA_KEY_IMPL(FooTabHelper);
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_

#include <memory>
#include <utility>

#include "base/supports_user_data.h"
#include "content/public/browser/web_contents.h"

namespace content {

template <typename T>
class WebContentsUserData : public base::SupportsUserData::Data {
 public:
  // Attaches a new T(contents, args...) unless the contents has one.
  template <typename... Args>
  static void CreateForWebContents(WebContents* contents, Args&&... args) {
    if (!FromWebContents(contents)) {
      contents->SetUserData(
          UserDataKey(),
          std::unique_ptr<T>(new T(contents, std::forward<Args>(args)...)));
    }
  }

  // The attached T, or null.
  static T* FromWebContents(WebContents* contents) {
    return static_cast<T*>(contents->GetUserData(UserDataKey()));
  }
  static const T* FromWebContents(const WebContents* contents) {
    return static_cast<const T*>(contents->GetUserData(UserDataKey()));
  }

  template <typename... Args>
  static T* GetOrCreateForWebContents(WebContents* contents, Args&&... args) {
    CreateForWebContents(contents, std::forward<Args>(args)...);
    return FromWebContents(contents);
  }

  static const void* UserDataKey() { return &T::kUserDataKey; }

  WebContents& GetWebContents() { return *web_contents_; }
  const WebContents& GetWebContents() const { return *web_contents_; }

 protected:
  explicit WebContentsUserData(WebContents& contents)
      : web_contents_(&contents) {}

 private:
  WebContents* const web_contents_;
};

}  // namespace content

// In the class: the key's declaration; in one .cc file: its definition.
#define WEB_CONTENTS_USER_DATA_KEY_DECL() static const int kUserDataKey
#define WEB_CONTENTS_USER_DATA_KEY_IMPL(Type) const int Type::kUserDataKey = 0

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
