// Class metadata of the views toolkit: every view class that declares it
// names itself and its parent class, so that code can ask whether a view is
// of a class or of one derived from it without run-time type information.
//
//   class MyView : public views::View {
//     METADATA_HEADER(MyView, views::View)
//    public:
//     ...
//   };
#ifndef UI_BASE_METADATA_METADATA_TYPES_H_
#define UI_BASE_METADATA_METADATA_TYPES_H_

namespace ui::metadata {

class ClassMetaData {
 public:
  // `parent` is null for a root class.
  constexpr ClassMetaData(const char* type_name, const ClassMetaData* parent)
      : type_name_(type_name), parent_(parent) {}
  ClassMetaData(const ClassMetaData&) = delete;
  ClassMetaData& operator=(const ClassMetaData&) = delete;

  const char* type_name() const { return type_name_; }
  const ClassMetaData* parent_class_meta_data() const { return parent_; }

  // Whether this class is `other` or derives from it, following the chain
  // of parent classes.
  bool IsSameOrSubclassOf(const ClassMetaData* other) const;

 private:
  const char* const type_name_;
  const ClassMetaData* const parent_;
};

}  // namespace ui::metadata

// Declares the metadata of `class_name`, whose parent class is
// `parent_class_name` (itself declaring metadata). Leaves the class's
// access at private.
#define METADATA_HEADER(class_name, parent_class_name)                     \
 public:                                                                   \
  static const ::ui::metadata::ClassMetaData* MetaData() {                 \
    static const ::ui::metadata::ClassMetaData kMetaData(                  \
        #class_name, parent_class_name::MetaData());                       \
    return &kMetaData;                                                     \
  }                                                                        \
  const ::ui::metadata::ClassMetaData* GetClassMetaData() const override { \
    return MetaData();                                                     \
  }                                                                        \
                                                                           \
 private:

#endif  // UI_BASE_METADATA_METADATA_TYPES_H_
