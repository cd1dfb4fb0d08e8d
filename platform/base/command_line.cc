/*
 * Parses a program's arguments into switches and plain arguments, and keeps an argument vector
 * that matches them. Two records hold the switches: switch_entries_ has each occurrence in order,
 * while switches_ maps a name to its latest value for lookups. A change to the program, switches
 * or arguments updates these and then calls RebuildArgv, which derives argv_ from them afresh. One
 * instance, held by a function-level static, serves the whole process: Init must run before
 * ForCurrentProcess.
 */
#include "base/command_line.h"

#include <algorithm>
#include <memory>

#include "base/logging.h"
#include "base/no_destructor.h"

namespace base {
namespace {

constexpr std::string_view kSwitchTerminator = "--";
constexpr std::string_view kSwitchValueSeparator = "=";
// Longest first, so that "--a" is read as "a", not as "-a".
constexpr std::string_view kSwitchPrefixes[] = {"--", "-"};

std::unique_ptr<CommandLine>& CurrentProcessCommandLine() {
  // NoDestructor keeps the holder alive through process exit, so late callers do not meet a
  // destroyed pointer.
  static NoDestructor<std::unique_ptr<CommandLine>> command_line;
  return *command_line;
}

size_t GetSwitchPrefixLength(std::string_view text) {
  for (std::string_view prefix : kSwitchPrefixes) {
    if (text.size() > prefix.size() &&
        text.substr(0, prefix.size()) == prefix) {
      return prefix.size();
    }
  }
  return 0;
}

// Splits "--name=value" into its parts. False for a plain argument (also
// for "-", "--" and "--=value", which have no name).
bool IsSwitch(std::string_view argument,
              std::string* switch_name,
              std::string* switch_value) {
  const size_t prefix_length = GetSwitchPrefixLength(argument);
  if (prefix_length == 0) {
    return false;
  }
  const std::string_view rest = argument.substr(prefix_length);
  // Splits at the first '=' only: "--a=b=c" has the name a and the value "b=c".
  const size_t equals = rest.find(kSwitchValueSeparator);
  const std::string_view name = rest.substr(0, equals);
  if (name.empty()) {
    return false;
  }
  switch_name->assign(name);
  if (equals == std::string_view::npos) {
    switch_value->clear();
  } else {
    switch_value->assign(rest.substr(equals + 1));
  }
  return true;
}

std::string_view StripSwitchPrefix(std::string_view switch_string) {
  // Lets callers name a switch as "a", "-a" or "--a"; it takes off one prefix at most.
  return switch_string.substr(GetSwitchPrefixLength(switch_string));
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass without the cast.
    return static_cast<unsigned char>(c) < 0x80;
  });
}

}  // namespace

CommandLine::CommandLine(NoProgram no_program) {
  RebuildArgv();
}

CommandLine::CommandLine(const FilePath& program) : program_(program) {
  RebuildArgv();
}

CommandLine::CommandLine(int argc, const CharType* const* argv) {
  InitFromArgv(argc, argv);
}

CommandLine::CommandLine(const StringVector& argv) {
  InitFromArgv(argv);
}

CommandLine::CommandLine(const CommandLine& other) = default;
CommandLine& CommandLine::operator=(const CommandLine& other) = default;
CommandLine::~CommandLine() = default;

// static
bool CommandLine::Init(int argc, const char* const* argv) {
  std::unique_ptr<CommandLine>& current = CurrentProcessCommandLine();
  if (current) {
    return false;
  }
  current.reset(new CommandLine(NO_PROGRAM));
  current->InitFromArgv(argc, argv);
  return true;
}

// static
void CommandLine::Reset() {
  // Pointers from ForCurrentProcess dangle after this; Init may then run again.
  CurrentProcessCommandLine().reset();
}

// static
CommandLine* CommandLine::ForCurrentProcess() {
  CommandLine* current = CurrentProcessCommandLine().get();
  CHECK(current) << "CommandLine::Init() has not run";
  return current;
}

// static
bool CommandLine::InitializedForCurrentProcess() {
  return CurrentProcessCommandLine() != nullptr;
}

void CommandLine::InitFromArgv(int argc, const CharType* const* argv) {
  StringVector arguments;
  for (int i = 0; i < argc; ++i) {
    // A null entry becomes an empty argument, as std::string cannot be built from a null pointer.
    arguments.emplace_back(argv[i] ? argv[i] : "");
  }
  InitFromArgv(arguments);
}

void CommandLine::InitFromArgv(const StringVector& argv) {
  program_ = FilePath(argv.empty() ? std::string() : argv[0]);
  switch_entries_.clear();
  switches_.clear();
  args_.clear();
  if (argv.size() > 1) {
    ParseArguments(StringVector(argv.begin() + 1, argv.end()));
  }
  RebuildArgv();
}

// For "--a=1 x -b -- --c" the switches are a=1 and b, and the arguments x and --c: a plain
// argument does not end switch parsing, only the first "--" does, and that one is not stored.
void CommandLine::ParseArguments(const StringVector& arguments) {
  bool parse_switches = true;
  for (const std::string& argument : arguments) {
    if (parse_switches && argument == kSwitchTerminator) {
      parse_switches = false;
      continue;
    }
    std::string name;
    std::string value;
    if (parse_switches && IsSwitch(argument, &name, &value)) {
      // Copied here before the next line moves both strings away.
      switches_[name] = value;
      switch_entries_.push_back({std::move(name), std::move(value)});
    } else {
      args_.push_back(argument);
    }
  }
}

// Writes the program, then the switches, then the arguments, whatever order they came in: "p x
// -a=1" becomes "p --a=1 x". Repeated switches are all written, so parsing the result again still
// ends on the last value.
void CommandLine::RebuildArgv() {
  argv_.clear();
  argv_.push_back(program_.value());
  for (const SwitchEntry& entry : switch_entries_) {
    std::string text = std::string(kSwitchPrefixes[0]) + entry.name;
    if (!entry.value.empty()) {
      text += kSwitchValueSeparator;
      text += entry.value;
    }
    argv_.push_back(std::move(text));
  }
  // Without "--", an argument that looks like a switch would be read as one on the next parse. It
  // goes before the first argument: {"x", "--y"} is written as "-- x --y".
  const bool needs_terminator =
      std::any_of(args_.begin(), args_.end(), [](const std::string& arg) {
        std::string name;
        std::string value;
        return arg == kSwitchTerminator || IsSwitch(arg, &name, &value);
      });
  if (needs_terminator) {
    argv_.emplace_back(kSwitchTerminator);
  }
  argv_.insert(argv_.end(), args_.begin(), args_.end());
}

FilePath CommandLine::GetProgram() const {
  return program_;
}

void CommandLine::SetProgram(const FilePath& program) {
  program_ = program;
  RebuildArgv();
}

bool CommandLine::HasSwitch(std::string_view switch_string) const {
  return switches_.find(StripSwitchPrefix(switch_string)) != switches_.end();
}

std::string CommandLine::GetSwitchValueASCII(
    std::string_view switch_string) const {
  StringType value = GetSwitchValueNative(switch_string);
  // The caller gets the same empty string for a non-ASCII value as for a missing switch.
  if (!IsAscii(value)) {
    DLOG(WARNING) << "value of switch " << switch_string << " is not ASCII";
    return std::string();
  }
  return value;
}

FilePath CommandLine::GetSwitchValuePath(std::string_view switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

CommandLine::StringType CommandLine::GetSwitchValueNative(
    std::string_view switch_string) const {
  auto it = switches_.find(StripSwitchPrefix(switch_string));
  // Empty both for a missing switch and for one without a value; HasSwitch tells them apart.
  return it == switches_.end() ? StringType() : it->second;
}

void CommandLine::AppendSwitch(std::string_view switch_string) {
  AppendSwitchNative(switch_string, std::string_view());
}

void CommandLine::AppendSwitchASCII(std::string_view switch_string,
                                    std::string_view value) {
  AppendSwitchNative(switch_string, value);
}

void CommandLine::AppendSwitchPath(std::string_view switch_string,
                                   const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

void CommandLine::AppendSwitchNative(std::string_view switch_string,
                                     std::string_view value) {
  const std::string name(StripSwitchPrefix(switch_string));
  CHECK(!name.empty()) << "a switch needs a name";
  switches_[name] = std::string(value);
  switch_entries_.push_back({name, std::string(value)});
  RebuildArgv();
}

void CommandLine::RemoveSwitch(std::string_view switch_string) {
  const std::string_view name = StripSwitchPrefix(switch_string);
  auto it = switches_.find(name);
  if (it == switches_.end()) {
    return;
  }
  switches_.erase(it);
  // Drops each occurrence; one left behind would come back in argv_ though HasSwitch denies it.
  std::erase_if(switch_entries_, [name](const SwitchEntry& entry) {
    return entry.name == name;
  });
  RebuildArgv();
}

void CommandLine::AppendArg(std::string_view value) {
  AppendArgNative(value);
}

void CommandLine::AppendArgPath(const FilePath& value) {
  AppendArgNative(value.value());
}

// The value is not parsed, so "--x" stays a plain argument here and RebuildArgv adds the
// terminator for it.
void CommandLine::AppendArgNative(std::string_view value) {
  args_.emplace_back(value);
  RebuildArgv();
}

CommandLine::StringType CommandLine::GetCommandLineString() const {
  StringType result;
  for (size_t i = 0; i < argv_.size(); ++i) {
    if (i > 0) {
      result += ' ';
    }
    // Nothing is quoted, so an argument "a b" reads like two.
    result += argv_[i];
  }
  return result;
}

}  // namespace base
