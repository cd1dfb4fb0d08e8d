// tools/generate_mojom.py on .mojom files it cannot read: it exits non-zero
// with a line that names the file and what is wrong, and writes nothing.
#include <cstdio>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace mojo {
namespace {

// Runs the script once per case as a child process and checks its exit status, message and output
// folder. The cases share one input path, and since a refused file leaves no output folder, each
// case begins with `out` absent.
TEST(GenerateMojomTest, RefusesWhatItCannotRead) {
  const struct {
    const char* name;
    const char* text;
    // A fragment looked for anywhere in the output, not the whole message.
    const char* error;
  } kCases[] = {
      {"no module", "interface A {};", "no module statement"},
      {"unknown type", "module x.y.mojom; struct S { Foo f; };",
       "unknown type Foo"},
      {"unknown interface",
       "module x.y.mojom; struct S { pending_remote<Nope> p; };",
       "unknown interface Nope"},
      {"map", "module x.y.mojom; struct S { map<string, string> m; };",
       "map is not supported"},
      {"nullable number", "module x.y.mojom; struct S { int32? n; };",
       "nullable primitive is not supported"},
      {"repeated ordinal", "module x.y.mojom; interface A { F@0(); G@0(); };",
       "repeats an ordinal"},
      {"missing semicolon", "module x.y.mojom; struct S { string s }",
       "expected ';'"},
      {"cut short", "module x.y.mojom; struct S {", "unexpected end of file"},
      {"stray character", "module x.y.mojom; struct S { string s; } #",
       "cannot read"},
  };
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const base::FilePath mojom = dir.GetPath().AppendASCII("page.mojom");
    ASSERT_TRUE(base::WriteFile(mojom, c.text));
    const base::FilePath out = dir.GetPath().AppendASCII("out");
    // Single quotes keep paths with spaces whole in the shell. The 2>&1 is needed because popen
    // hands over only standard output, and error text may go to the other stream.
    const std::string command =
        std::string("python3 '") + HALVEX_GENERATE_MOJOM + "' --mojom '" +
        mojom.value() + "' --source-root '" + dir.GetPath().value() +
        "' --out-dir '" + out.value() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[1024];
    // Reads to the end before pclose: output of 1500 bytes could come as 1024 and then 476, and a
    // count of 0 ends the loop.
    while (size_t read = fread(buffer, 1, sizeof(buffer), pipe)) {
      output.append(buffer, read);
    }
    // A non-zero status alone proves little, as a missing python3 gives one too; the two text
    // checks tie it to this input and its error.
    EXPECT_NE(0, pclose(pipe));
    EXPECT_NE(std::string::npos, output.find(mojom.value())) << output;
    EXPECT_NE(std::string::npos, output.find(c.error)) << output;
    EXPECT_FALSE(base::PathExists(out));
  }
}

}  // namespace
}  // namespace mojo
