/*
 * Stamps a closed tab or window entry with its kind and the time it was made.
 */
#include "components/sessions/core/tab_restore_types.h"

namespace sessions::tab_restore {

Entry::Entry(Type type) : type(type), timestamp(base::Time::Now()) {}
Entry::~Entry() = default;

Tab::Tab() : Entry(TAB) {}
Tab::~Tab() = default;

Window::Window() : Entry(WINDOW) {}
Window::~Window() = default;

}  // namespace sessions::tab_restore
