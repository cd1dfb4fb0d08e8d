/*
 * Keeps each defaults domain as one JSON file and changes it by reading the whole dictionary,
 * altering one key and replacing the file. A path provider supplies the folder, and the bundle
 * identifier, held in a process-wide string, picks the file that the standard defaults write to.
 * How the read went decides whether a change may go on: a missing or damaged file starts from an
 * empty dictionary, while an unreadable one stops the change.
 */
#include "mac/user_defaults.h"

#include <utility>

#include "base/base_paths.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/path_service.h"

namespace mac {

namespace {

bool PathProvider(int key, base::FilePath* result) {
  // Other keys are declined so that PathService can ask its other providers.
  if (key != DIR_USER_DEFAULTS) {
    return false;
  }
  base::FilePath home;
  if (!base::PathService::Get(base::DIR_HOME, &home)) {
    return false;
  }
  *result = home.Append("Library").Append("Preferences");
  return true;
}

// How reading a domain file went.
enum class ReadResult { kMissing, kUnreadable, kDamaged, kRead };

// Fills `domain` only for kRead; otherwise it stays as passed in, which lets ReadForChange go on
// from an empty dictionary.
ReadResult ReadDomainFile(const base::FilePath& file,
                          base::Value::Dict* domain) {
  // Checked apart from reading, because a missing file is normal before the first write and is not
  // logged, while a failed read is.
  if (!base::PathExists(file)) {
    return ReadResult::kMissing;
  }
  std::string text;
  if (!base::ReadFileToString(file, &text)) {
    LOG(ERROR) << "User defaults: cannot read " << file.value();
    return ReadResult::kUnreadable;
  }
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(text);
  if (!dict) {
    LOG(ERROR) << "User defaults: " << file.value()
               << " is not a JSON dictionary";
    return ReadResult::kDamaged;
  }
  *domain = std::move(*dict);
  return ReadResult::kRead;
}

std::string& MainBundleIdentifierStorage() {
  static base::NoDestructor<std::string> identifier;
  return *identifier;
}

}  // namespace

void RegisterPathProvider() {
  base::PathService::RegisterProvider(&PathProvider, PATH_START, PATH_END);
}

std::string MainBundleIdentifier() {
  return MainBundleIdentifierStorage();
}

void SetMainBundleIdentifier(std::string identifier) {
  MainBundleIdentifierStorage() = std::move(identifier);
}

// static
UserDefaults& UserDefaults::StandardUserDefaults() {
  // Allocated once and never deleted. The empty domain makes each write look up the bundle
  // identifier anew.
  static UserDefaults* const defaults = new UserDefaults(std::string());
  return *defaults;
}

const std::string& UserDefaults::WriteDomain() const {
  return domain_.empty() ? MainBundleIdentifierStorage() : domain_;
}

UserDefaults::UserDefaults(std::string domain) : domain_(std::move(domain)) {}

std::optional<base::Value::Dict> UserDefaults::PersistentDomainForName(
    std::string_view name) const {
  const base::FilePath file = DomainFile(name);
  if (file.empty()) {
    return std::nullopt;
  }
  base::Value::Dict domain;
  if (ReadDomainFile(file, &domain) != ReadResult::kRead) {
    return std::nullopt;
  }
  return domain;
}

bool UserDefaults::SetObjectForKey(std::string_view key, base::Value value) {
  const base::FilePath file = DomainFile(WriteDomain());
  base::Value::Dict domain;
  if (file.empty() || !ReadForChange(file, &domain)) {
    return false;
  }
  domain.Set(key, std::move(value));
  return Write(file, domain);
}

bool UserDefaults::RemoveObjectForKey(std::string_view key) {
  const base::FilePath file = DomainFile(WriteDomain());
  base::Value::Dict domain;
  if (file.empty() || !ReadForChange(file, &domain)) {
    return false;
  }
  // With the key absent there is nothing to write, so a domain that never existed gets no file.
  if (!domain.Remove(key)) {
    return true;
  }
  return Write(file, domain);
}

// static
base::FilePath UserDefaults::DomainFile(std::string_view name) {
  // Registering here spares callers from having to do it first.
  RegisterPathProvider();
  base::FilePath folder;
  // An empty name would give the file name ".json", so it gets an empty path instead, which the
  // callers take as failure.
  if (name.empty() || !base::PathService::Get(DIR_USER_DEFAULTS, &folder)) {
    return base::FilePath();
  }
  return folder.Append(std::string(name) + ".json");
}

bool UserDefaults::ReadForChange(const base::FilePath& file,
                                 base::Value::Dict* domain) const {
  switch (ReadDomainFile(file, domain)) {
    case ReadResult::kMissing:
    case ReadResult::kRead:
      return true;
    case ReadResult::kUnreadable:
      return false;
    case ReadResult::kDamaged: {
      // Keep the damaged file for the user instead of writing over it,
      // under a name no earlier backup holds.
      const base::FilePath kept = base::GetUniqueBadFilePath(file);
      // The change goes on only once the damaged file is out of the way; failing here keeps Write
      // from replacing it.
      if (!base::Move(file, kept)) {
        LOG(ERROR) << "User defaults: cannot keep " << file.value();
        return false;
      }
      LOG(ERROR) << "User defaults: moved the damaged " << file.value()
                 << " to " << kept.value();
      return true;
    }
  }
  return false;
}

bool UserDefaults::Write(const base::FilePath& file,
                         const base::Value::Dict& domain) {
  std::optional<std::string> text = base::WriteJsonWithOptions(
      domain, base::JSONWriter::OPTIONS_PRETTY_PRINT);
  // The folder may not exist yet, so it is made first. The atomic write puts a finished file in
  // place of the old one, so a failure midway leaves the earlier content.
  if (!text || !base::CreateDirectory(file.DirName()) ||
      !base::ImportantFileWriter::WriteFileAtomically(file, *text)) {
    LOG(ERROR) << "User defaults: cannot write " << file.value();
    return false;
  }
  return true;
}

}  // namespace mac
