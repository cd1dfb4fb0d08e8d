// The launcher: finds the framework beside its own executable, loads it and
// hands the process to its exported ChromeMain.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string ExecutableDir() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length <= 0) {
    return ".";
  }
  std::string path(buffer, static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Text is measured with Pango over fontconfig, which keeps its font caches
// for the life of the process; neither frees them at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango\n";
}
#endif

int main(int argc, char** argv) {
  const std::string framework = ExecutableDir() + "/libhalvex_framework.so";
  void* library = dlopen(framework.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "halvex: cannot load %s: %s\n", framework.c_str(),
                 dlerror());
    return 1;
  }
  using ChromeMainFunction = int (*)(int, const char**, const char*);
  auto chrome_main =
      reinterpret_cast<ChromeMainFunction>(dlsym(library, "ChromeMain"));
  if (!chrome_main) {
    std::fprintf(stderr, "halvex: %s exports no ChromeMain\n",
                 framework.c_str());
    return 1;
  }
  return chrome_main(argc, const_cast<const char**>(argv), HALVEX_PROCESS_TYPE);
}
