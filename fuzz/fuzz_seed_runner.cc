// Runs a fuzz target's entry point once per file of the folders (or files)
// given on the command line, so that the seed corpus is exercised by the
// ordinary test build without libFuzzer:
//   fuzz_seeds <target> <folder or file>...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_seed_entries.h"

namespace {

using EntryPoint = int (*)(const uint8_t* data, size_t size);

EntryPoint FindEntryPoint(std::string_view name) {
  for (const FuzzSeedEntry& entry : kFuzzSeedEntries) {
    if (name == entry.name) {
      return entry.run;
    }
  }
  return nullptr;
}

bool RunFile(EntryPoint run, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  // A std::string's data is never null, even when the file is empty.
  const std::string bytes((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const EntryPoint run = argc > 1 ? FindEntryPoint(argv[1]) : nullptr;
  if (!run) {
    std::fprintf(stderr, "usage: fuzz_seeds <target> <folder or file>...\n");
    std::fprintf(stderr, "targets:");
    for (const FuzzSeedEntry& entry : kFuzzSeedEntries) {
      std::fprintf(stderr, " %s", entry.name);
    }
    std::fprintf(stderr, "\n");
    return 2;
  }
  size_t runs = 0;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path root(argv[i]);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(root)) {
      for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.is_regular_file()) {
          files.push_back(entry.path());
        }
      }
    } else {
      files.push_back(root);
    }
    for (const auto& file : files) {
      if (!RunFile(run, file)) {
        return 1;
      }
      ++runs;
    }
  }
  // The empty input is always worth one run; like libFuzzer, pass a valid
  // pointer with it.
  static const uint8_t kNothing = 0;
  run(&kNothing, 0);
  std::printf("ran %zu inputs\n", runs + 1);
  return runs > 0 ? 0 : 1;
}
