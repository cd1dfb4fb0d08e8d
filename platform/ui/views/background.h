// A view's background: here only a solid fill with a colour of the
// platform's colour table, which tests can read back.
#ifndef UI_VIEWS_BACKGROUND_H_
#define UI_VIEWS_BACKGROUND_H_

#include <memory>

namespace views {

class Background {
 public:
  explicit Background(int color_id) : color_id_(color_id) {}
  int color_id() const { return color_id_; }

 private:
  int color_id_;
};

std::unique_ptr<Background> CreateSolidBackground(int color_id);

}  // namespace views

#endif  // UI_VIEWS_BACKGROUND_H_
