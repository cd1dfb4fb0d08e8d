// Answers which accelerator runs a command, for menus and texts that show
// a command's shortcut.
#ifndef UI_BASE_ACCELERATORS_ACCELERATOR_PROVIDER_H_
#define UI_BASE_ACCELERATORS_ACCELERATOR_PROVIDER_H_

namespace ui {

class Accelerator;

class AcceleratorProvider {
 public:
  // Fills |accelerator| with the shortcut of |command_id|; false when it
  // has none.
  virtual bool GetAcceleratorForCommandId(int command_id,
                                          Accelerator* accelerator) const = 0;

 protected:
  virtual ~AcceleratorProvider() = default;
};

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_ACCELERATOR_PROVIDER_H_
