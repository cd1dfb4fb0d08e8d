/*
 * Reads and writes library.json and the small JSON files beside it. A load first settles the
 * folder, then reads where the library is synced to, and only then the device id, merge base and
 * other state, with the library itself last. Its bytes are parsed by templates that run over
 * either a simdjson document or base values, so both routes apply the same rules for dropping or
 * defaulting records. Saving also has two routes, a stream writer and dictionaries, whose members
 * must be kept in step. A missing file, an unreadable one and a damaged one are told apart
 * throughout, because only some of them may be written over.
 */
#include "halvex/browser/library/library_files.h"

#include <cctype>
#include <string>
#include <utility>

#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/hash/hash.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/utf_string_conversions.h"
#include "base/threading/platform_thread.h"
#include "base/uuid.h"
#include "halvex/browser/library/sync_folder_files.h"
#include "simdjson.h"

namespace halvex {

namespace {

// Made on first use and never destroyed, so it needs no destructor at exit. It is returned by
// reference because the setter below and the pause work on the same callback.
RetryPauseCallback& RetryPause() {
  static base::NoDestructor<RetryPauseCallback> pause;
  return *pause;
}

// Blocks the calling thread for `delay`, unless a test has set a callback, which then runs in
// place of the sleep.
void PauseBeforeRetry(base::TimeDelta delay) {
  if (RetryPause()) {
    RetryPause().Run(delay);
    return;
  }
  base::PlatformThread::Sleep(delay);
}

// kMissing lets a caller start from nothing: the device file becomes an empty dictionary and the
// library is simply absent. kFailed makes callers hold back from writing, through nullopt or the
// `unreadable` flag.
enum class FileRead { kRead, kMissing, kFailed };

// Reads the file at `path`. Only a file known not to exist is missing: any
// other failure, a failed look at the file included, is a failed read, so
// that a file that is there is never taken for absent and written over.
FileRead ReadExistingFile(const base::FilePath& path, std::string* bytes) {
  // Cleared first and filled only at the end, so a failed read leaves it empty instead of holding
  // part of the file.
  bytes->clear();
  base::File file(path, base::File::FLAG_OPEN | base::File::FLAG_READ);
  if (!file.IsValid()) {
    return file.error_details() == base::File::FILE_ERROR_NOT_FOUND
               ? FileRead::kMissing
               : FileRead::kFailed;
  }
  constexpr int kChunk = 64 * 1024;
  std::string buffer;
  // Room for the whole file and one more chunk, so that the reads below
  // do not move the bytes and the parser finds its padding after them.
  // The loop still reads to the end if the file has grown meanwhile.
  if (const int64_t length = file.GetLength(); length > 0) {
    // With a file of 100,000 bytes this reserves 165,536. The last read, which finds the end,
    // grows the buffer from 100,000 by one chunk of 65,536, which just fits without a
    // reallocation.
    buffer.reserve(static_cast<size_t>(length) + kChunk);
  }
  while (true) {
    const size_t size = buffer.size();
    buffer.resize(size + kChunk);
    const int count = file.ReadAtCurrentPos(buffer.data() + size, kChunk);
    if (count < 0) {
      return FileRead::kFailed;
    }
    // Cuts off the part of the chunk that was not filled. A short read is not taken for the end;
    // only a count of zero ends the loop.
    buffer.resize(size + static_cast<size_t>(count));
    if (count == 0) {
      break;
    }
  }
  *bytes = std::move(buffer);
  return FileRead::kRead;
}

// The object held by the file at `path`, or nothing when it is missing,
// unreadable or not an object.
std::optional<base::DictValue> ReadJsonObjectFile(const base::FilePath& path) {
  std::string text;
  if (!base::ReadFileToString(path, &text)) {
    return std::nullopt;
  }
  return ParseLibraryJsonObject(text);
}

// Accepts the hyphen as well, so a caller checking a digit's place has to rule it out separately.
// Uppercase hex digits are refused.
bool IsDeviceIdChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
}

// Looks in the bytes of a damaged device.json for the member "id" holding a
// device id ("dv_" + 8 hex digits, "-", 3 hex digits).
std::string SalvageDeviceId(std::string_view bytes) {
  constexpr std::string_view kKey = "\"id\"";
  // The search works on raw bytes because the text no longer parses as JSON. The first "id" with a
  // well-formed value wins, at whatever depth it stands.
  size_t from = 0;
  while (true) {
    size_t at = bytes.find(kKey, from);
    if (at == std::string_view::npos) {
      return std::string();
    }
    // Set before the checks, so that each `continue` below resumes just after this match and the
    // loop always moves forward.
    from = at + 1;
    size_t i = at + kKey.size();
    auto skip_space = [&] {
      while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' ||
                                  bytes[i] == '\n' || bytes[i] == '\r')) {
        ++i;
      }
    };
    skip_space();
    if (i >= bytes.size() || bytes[i] != ':') {
      continue;
    }
    ++i;
    skip_space();
    if (i >= bytes.size() || bytes[i] != '"') {
      continue;
    }
    ++i;
    constexpr size_t kIdLength = 15;
    // The id and its closing quote take 16 bytes. `i` is at most the size here, since it was below
    // it before the last step, so the subtraction cannot wrap around.
    if (bytes.size() - i < kIdLength + 1) {
      continue;
    }
    std::string_view id = bytes.substr(i, kIdLength);
    // The quote must follow directly, which refuses a longer string that merely begins like an id.
    if (bytes[i + kIdLength] != '"' || !id.starts_with(kDeviceIdPrefix)) {
      continue;
    }
    bool well_formed = true;
    for (size_t k = 3; k < kIdLength; ++k) {
      // In "dv_0123abcd-ef0" the places 3 to 10 and 12 to 14 hold hex digits and place 11 holds
      // the hyphen. A hyphen at any other place fails the check.
      bool hyphen_place = k == 11;
      if (hyphen_place ? id[k] != '-'
                       : (!IsDeviceIdChar(id[k]) || id[k] == '-')) {
        well_formed = false;
        break;
      }
    }
    if (well_formed) {
      return std::string(id);
    }
  }
}

// The records are read from either of two forms of the parsed text, through
// one interface: values (ValueSource), or a simdjson document
// (DomSource), which the load reads straight from the file's bytes. Both
// give what a lookup in a value dictionary gives: the last member of a
// repeated key, and nothing when that member has another type.
// The members of a node object that the load reads.
template <typename List>
struct NodeMembers {
  // Empty when the member is absent or has another type. The views and the list point into the
  // parsed source, so they must be used or copied while that source is alive.
  std::optional<std::string_view> id;
  std::optional<std::string_view> type;
  std::optional<std::string_view> url;
  std::optional<std::string_view> title;
  std::optional<std::string_view> created_at;
  std::optional<List> children;
};

// Works on borrowed pointers into the dictionary and copies nothing; the dictionary has to outlive
// the parse. A repeated key was already resolved when the dictionary was built.
struct ValueSource {
  using Object = const base::DictValue*;
  using List = const base::ListValue*;

  static NodeMembers<List> ReadNode(Object object) {
    return {FindString(object, "id"),         FindString(object, "type"),
            FindString(object, "url"),        FindString(object, "title"),
            FindString(object, "created_at"), FindList(object, "children")};
  }

  static std::optional<std::string_view> FindString(Object object,
                                                    std::string_view key) {
    const std::string* text = object->FindString(key);
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
  }
  static std::optional<List> FindList(Object object, std::string_view key) {
    const base::ListValue* list = object->FindList(key);
    return list ? std::optional<List>(list) : std::nullopt;
  }
  static size_t Size(List list) { return list->size(); }
  template <typename Visitor>
  static void ForEachObject(List list, Visitor visit) {
    // Elements that are not objects are passed over without failing the list.
    for (const base::Value& element : *list) {
      if (const base::DictValue* object = element.GetIfDict()) {
        visit(object);
      }
    }
  }
};

// Objects and arrays are light handles into the document that the parser owns, so they are passed
// by value and are good only while the parser lives and has not parsed again.
struct DomSource {
  using Object = simdjson::dom::object;
  using List = simdjson::dom::array;

  static std::optional<simdjson::dom::element> Find(Object object,
                                                    std::string_view key) {
    // Walks all members without stopping at the first match, so that {"id":"a","id":"b"} gives
    // "b", as the value dictionary does.
    std::optional<simdjson::dom::element> found;
    for (simdjson::dom::key_value_pair member : object) {
      if (member.key == key) {
        found = member.value;
      }
    }
    return found;
  }
  static std::optional<std::string_view> AsString(
      const std::optional<simdjson::dom::element>& element) {
    std::string_view text;
    // get() returns an error code that is nonzero on failure, here when the element is not a
    // string.
    if (!element || element->get_string().get(text)) {
      return std::nullopt;
    }
    return text;
  }
  static std::optional<List> AsList(
      const std::optional<simdjson::dom::element>& element) {
    List list;
    if (!element || element->get_array().get(list)) {
      return std::nullopt;
    }
    return list;
  }
  static std::optional<std::string_view> FindString(Object object,
                                                    std::string_view key) {
    return AsString(Find(object, key));
  }
  static std::optional<List> FindList(Object object, std::string_view key) {
    return AsList(Find(object, key));
  }
  // One pass over the members instead of one per key.
  static NodeMembers<List> ReadNode(Object object) {
    // The slots keep raw elements, and types are checked only after the loop. With "title":"a"
    // followed by "title":5 the number replaces the text and the node has no title; checking
    // inside the loop would wrongly keep "a".
    std::optional<simdjson::dom::element> id, type, url, title, created_at,
        children;
    for (simdjson::dom::key_value_pair member : object) {
      const std::string_view key = member.key;
      std::optional<simdjson::dom::element>* slot = nullptr;
      if (key == "id") {
        slot = &id;
      } else if (key == "type") {
        slot = &type;
      } else if (key == "url") {
        slot = &url;
      } else if (key == "title") {
        slot = &title;
      } else if (key == "created_at") {
        slot = &created_at;
      } else if (key == "children") {
        slot = &children;
      }
      if (slot) {
        *slot = member.value;
      }
    }
    return {AsString(id),    AsString(type),       AsString(url),
            AsString(title), AsString(created_at), AsList(children)};
  }
  // Used only to reserve room, so it does not have to match the number of records that are kept.
  static size_t Size(List list) { return list.size(); }
  template <typename Visitor>
  static void ForEachObject(List list, Visitor visit) {
    for (simdjson::dom::element element : list) {
      Object object;
      // A zero error code means the element is an object; others are skipped, as in ValueSource.
      if (!element.get_object().get(object)) {
        visit(object);
      }
    }
  }
};

// Appends the nodes that can be used and silently drops the others: any without an id, and entries
// without a valid URL. Dropping a node does not affect its siblings. Folders recurse into their
// own child list, so the order and nesting of the source are kept.
template <typename Source>
void ParseNodesInto(typename Source::List list,
                    std::vector<LibraryNode>* nodes) {
  nodes->reserve(Source::Size(list));
  Source::ForEachObject(list, [nodes](typename Source::Object object) {
    const NodeMembers<typename Source::List> members = Source::ReadNode(object);
    if (!members.id) {
      return;
    }
    // Anything but the exact text "folder", a missing type included, is treated as an entry and
    // therefore needs a valid URL.
    const bool folder = members.type && *members.type == "folder";
    GURL url;
    if (!folder) {
      if (!members.url) {
        return;
      }
      url = GURL(*members.url);
      if (!url.is_valid()) {
        return;
      }
    }
    // Added only after the checks, so a dropped node leaves no half-filled element. The reference
    // stays good through the recursion below, which appends to node.children and not to this
    // vector.
    LibraryNode& node = nodes->emplace_back();
    node.id = std::string(*members.id);
    if (folder) {
      node.kind = LibraryNodeKind::kFolder;
      // A folder whose child list is missing or of another type is kept, with no children.
      if (members.children) {
        ParseNodesInto<Source>(*members.children, &node.children);
      }
    } else {
      node.kind = LibraryNodeKind::kEntry;
      node.url = std::move(url);
    }
    if (members.title) {
      node.title = base::UTF8ToUTF16(*members.title);
    }
    if (members.created_at) {
      node.created_at = std::string(*members.created_at);
    }
  });
}

// A space needs an id and a profile; without either it is dropped along with its nodes. The other
// members are optional. `active_space` is written only when the member is a string, and otherwise
// keeps what the caller had in it.
template <typename Source>
std::vector<LibrarySpace> ParseSpaces(typename Source::Object library,
                                      std::string* active_space) {
  if (std::optional<std::string_view> active =
          Source::FindString(library, "active_space")) {
    *active_space = std::string(*active);
  }
  std::vector<LibrarySpace> spaces;
  std::optional<typename Source::List> list =
      Source::FindList(library, "spaces");
  if (!list) {
    return spaces;
  }
  spaces.reserve(Source::Size(*list));
  Source::ForEachObject(*list, [&spaces](typename Source::Object object) {
    std::optional<std::string_view> id = Source::FindString(object, "id");
    std::optional<std::string_view> profile =
        Source::FindString(object, "profile");
    if (!id || !profile) {
      return;
    }
    LibrarySpace space;
    space.id = std::string(*id);
    space.profile = std::string(*profile);
    if (std::optional<std::string_view> name =
            Source::FindString(object, "name")) {
      space.name = base::UTF8ToUTF16(*name);
    } else {
      // Only an absent name, or one that is not a string, gets the default; an empty text is kept
      // as the name.
      space.name = DefaultSpaceName(*profile);
    }
    if (std::optional<std::string_view> icon =
            Source::FindString(object, "icon")) {
      space.icon = std::string(*icon);
    }
    // A color that fails the check is ignored and the space keeps its default one; the space
    // itself is not dropped.
    if (std::optional<std::string_view> color =
            Source::FindString(object, "color");
        color && IsValidSpaceColor(*color)) {
      space.color = std::string(*color);
    }
    if (std::optional<std::string_view> profile_ref =
            Source::FindString(object, "profile_ref")) {
      space.profile_ref = std::string(*profile_ref);
    }
    std::optional<typename Source::List> nodes =
        Source::FindList(object, "nodes");
    // Falls back to "entries" only when "nodes" is absent or not a list. An empty "nodes" list
    // counts as present, so "entries" is then not looked at. Both lists are read by the same node
    // rules.
    if (!nodes) {
      nodes = Source::FindList(object, "entries");
    }
    if (nodes) {
      ParseNodesInto<Source>(*nodes, &space.nodes);
    }
    spaces.push_back(std::move(space));
  });
  return spaces;
}

// A profile needs both an id and a name, though the name may be empty. Without a "profiles" list
// the result is empty, the same as for a list with nothing usable in it.
template <typename Source>
std::vector<LibraryProfile> ParseProfiles(typename Source::Object library) {
  std::vector<LibraryProfile> profiles;
  std::optional<typename Source::List> list =
      Source::FindList(library, "profiles");
  if (!list) {
    return profiles;
  }
  Source::ForEachObject(*list, [&profiles](typename Source::Object object) {
    std::optional<std::string_view> id = Source::FindString(object, "id");
    std::optional<std::string_view> name = Source::FindString(object, "name");
    if (id && name) {
      profiles.push_back({std::string(*id), base::UTF8ToUTF16(*name)});
    }
  });
  return profiles;
}

template <typename Source>
ParsedLibrary ParseLibraryFrom(typename Source::Object library) {
  ParsedLibrary parsed;
  std::string active_space;
  parsed.spaces = ParseSpaces<Source>(library, &active_space);
  // Looked up again because the local string cannot tell an absent member from an empty one. An
  // absent member leaves parsed.active_space as constructed, while "" is stored.
  if (Source::FindString(library, "active_space")) {
    parsed.active_space = std::move(active_space);
  }
  parsed.profiles = ParseProfiles<Source>(library);
  return parsed;
}

// Roughly the bytes of the nodes' pretty text at nesting `level`.
size_t EstimateNodesText(const std::vector<LibraryNode>& nodes, size_t level) {
  // Counts the lines a node takes: "created_at", "id", "title", "type" and either "children" or
  // "url".
  constexpr size_t kMembers = 5;
  constexpr size_t kPerNode = 80;
  size_t bytes = 0;
  for (const LibraryNode& node : nodes) {
    // At level 2 a node counts 80 + 5 * 3 * 3 = 125 bytes for punctuation, keys and indentation,
    // plus its texts. Titles count two bytes per UTF-16 unit, a middle value, since UTF-8 may need
    // from one to three.
    bytes += kPerNode + kMembers * 3 * (level + 1) + node.id.size() +
             node.title.size() * 2 + node.created_at.size() +
             node.url.possibly_invalid_spec().size();
    // Children sit two levels deeper: one for the list and one for the object in it.
    bytes += EstimateNodesText(node.children, level + 2);
  }
  return bytes;
}

// Writes the records with a stream writer, each object's members in the
// bytewise key order that SerializeLibrary's dictionaries have.
class LibraryTextWriter {
 public:
  // The text is written into the caller's string, which must outlive the writer. The depth limit
  // is the one the readers use, so that a library nested too deeply to be read back is not written
  // as if it could be.
  explicit LibraryTextWriter(std::string* text)
      : writer_(base::JSONWriter::OPTIONS_PRETTY_PRINT,
                text,
                kLibraryJsonMaxDepth) {}

  // One writer makes one document, since this ends by finishing the stream. The keys are written
  // in sorted order, "active_space", "profiles", "schema_version", "spaces", and a new member has
  // to go in at its sorted place. The result is what the stream writer reports at the end.
  bool Write(const std::vector<LibrarySpace>& spaces,
             std::string_view active_space,
             const std::vector<LibraryProfile>& profiles) {
    writer_.BeginDict();
    writer_.Key("active_space");
    writer_.String(active_space);
    // Without profiles the key is left out, not written as an empty list, which is what
    // SerializeLibrary does too.
    if (!profiles.empty()) {
      writer_.Key("profiles");
      writer_.BeginList();
      for (const LibraryProfile& profile : profiles) {
        writer_.BeginDict();
        writer_.Key("id");
        writer_.String(profile.id);
        writer_.Key("name");
        WriteUtf16(profile.name);
        writer_.EndContainer();
      }
      writer_.EndContainer();
    }
    writer_.Key("schema_version");
    writer_.Int(kLibrarySchemaVersion);
    writer_.Key("spaces");
    writer_.BeginList();
    for (const LibrarySpace& space : spaces) {
      WriteSpace(space);
    }
    writer_.EndContainer();
    writer_.EndContainer();
    return writer_.Finish();
  }

 private:
  // Color, icon and profile_ref are left out when empty, and the parser then leaves their defaults
  // in place. "profile" comes before "profile_ref" because a prefix sorts first.
  void WriteSpace(const LibrarySpace& space) {
    writer_.BeginDict();
    if (!space.color.empty()) {
      writer_.Key("color");
      writer_.String(space.color);
    }
    if (!space.icon.empty()) {
      writer_.Key("icon");
      writer_.String(space.icon);
    }
    writer_.Key("id");
    writer_.String(space.id);
    writer_.Key("name");
    WriteUtf16(space.name);
    writer_.Key("nodes");
    WriteNodes(space.nodes);
    writer_.Key("profile");
    writer_.String(space.profile);
    if (!space.profile_ref.empty()) {
      writer_.Key("profile_ref");
      writer_.String(space.profile_ref);
    }
    writer_.EndContainer();
  }

  void WriteNodes(const std::vector<LibraryNode>& nodes) {
    writer_.BeginList();
    for (const LibraryNode& node : nodes) {
      // Once the stream has failed there is no use in walking the rest of a large tree. The list
      // is left open here; Write still goes on to Finish, which gives the result.
      if (!writer_.ok()) {
        return;
      }
      writer_.BeginDict();
      if (node.is_folder()) {
        // Must come first: "children" sorts before "created_at". The child list is therefore
        // written ahead of the folder's own id and title.
        writer_.Key("children");
        WriteNodes(node.children);
      }
      writer_.Key("created_at");
      writer_.String(node.created_at);
      writer_.Key("id");
      writer_.String(node.id);
      writer_.Key("title");
      WriteUtf16(node.title);
      writer_.Key("type");
      writer_.String(node.is_folder() ? "folder" : "entry");
      if (!node.is_folder()) {
        // Never asserts validity: an entry's URL is written as it is held.
        writer_.Key("url");
        writer_.String(node.url.possibly_invalid_spec());
      }
      writer_.EndContainer();
    }
    writer_.EndContainer();
  }

  // Hands the UTF-16 text on as it is, so no temporary UTF-8 string is built here for each title
  // and name.
  void WriteUtf16(const std::u16string& text) {
    writer_.String(std::u16string_view(text));
  }

  base::JSONStreamWriter writer_;
};

}  // namespace

// --- library.json and its records ------------------------------------------

std::vector<LibrarySpace> ParseLibrarySpaces(const base::DictValue& library,
                                             std::string* active_space) {
  // The pointer is needed only during the call. The records copy their texts, so they do not
  // depend on `library` afterwards.
  return ParseSpaces<ValueSource>(&library, active_space);
}

std::vector<LibraryProfile> ParseLibraryProfiles(
    const base::DictValue& library) {
  return ParseProfiles<ValueSource>(&library);
}

std::vector<LibraryNode> ParseLibraryNodes(const base::ListValue& nodes) {
  std::vector<LibraryNode> result;
  ParseNodesInto<ValueSource>(&nodes, &result);
  return result;
}

ParsedLibrary::ParsedLibrary() = default;
ParsedLibrary::ParsedLibrary(ParsedLibrary&&) = default;
ParsedLibrary& ParsedLibrary::operator=(ParsedLibrary&&) = default;
ParsedLibrary::~ParsedLibrary() = default;

std::optional<ParsedLibrary> ParseLibraryText(const std::string& text) {
  // simdjson's document parser checks the whole text; what it accepts the
  // value reader accepts too, as the same object. Whatever it refuses goes
  // to the value reader, which decides (it accepts some texts simdjson does
  // not: escapes of lone surrogates, integers beyond 64 bits).
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  simdjson::dom::object object;
  // A string with room for simdjson's padding after its bytes (as the
  // file read leaves it) is parsed where it is, without a copy.
  if (!parser.allocate(text.size(), kLibraryJsonMaxDepth) &&
      !parser.parse(text).get(root) && !root.get_object().get(object)) {
    // The records own copies of all texts, which matters because the parser and the document it
    // holds are destroyed on return.
    return ParseLibraryFrom<DomSource>(object);
  }
  // Reached when simdjson refused the text or its root is not an object. The text is then parsed
  // from the start, so a damaged file costs two attempts.
  std::optional<base::DictValue> library = ParseLibraryJsonObject(text);
  if (!library) {
    // Tells LoadLibraryFiles that the text is damaged. An object with no known members is not
    // damage: it gives a library without spaces.
    return std::nullopt;
  }
  return ParseLibraryFrom<ValueSource>(&*library);
}

// The dictionary form of what LibraryTextWriter streams. The order of the Set calls does not
// matter, since the dictionary keeps its keys sorted, but a member added or left out here must be
// treated alike there, or the two texts differ.
base::DictValue SerializeLibrary(const std::vector<LibrarySpace>& spaces,
                                 std::string_view active_space,
                                 const std::vector<LibraryProfile>& profiles) {
  base::ListValue space_list;
  for (const LibrarySpace& space : spaces) {
    base::DictValue object;
    object.Set("id", space.id);
    object.Set("name", base::UTF16ToUTF8(space.name));
    if (!space.icon.empty()) {
      object.Set("icon", space.icon);
    }
    if (!space.color.empty()) {
      object.Set("color", space.color);
    }
    object.Set("profile", space.profile);
    if (!space.profile_ref.empty()) {
      object.Set("profile_ref", space.profile_ref);
    }
    object.Set("nodes", SerializeLibraryNodes(space.nodes));
    space_list.Append(std::move(object));
  }

  base::DictValue library;
  library.Set("schema_version", kLibrarySchemaVersion);
  library.Set("active_space", std::string(active_space));
  if (!profiles.empty()) {
    base::ListValue profile_list;
    for (const LibraryProfile& profile : profiles) {
      base::DictValue object;
      object.Set("id", profile.id);
      object.Set("name", base::UTF16ToUTF8(profile.name));
      profile_list.Append(std::move(object));
    }
    library.Set("profiles", std::move(profile_list));
  }
  library.Set("spaces", std::move(space_list));
  return library;
}

// Title and creation time are written even when empty, unlike a space's icon or color. A folder
// gets "children" and no "url", an entry the reverse.
base::ListValue SerializeLibraryNodes(const std::vector<LibraryNode>& nodes) {
  base::ListValue list;
  for (const LibraryNode& node : nodes) {
    base::DictValue object;
    object.Set("id", node.id);
    object.Set("type", node.is_folder() ? "folder" : "entry");
    object.Set("title", base::UTF16ToUTF8(node.title));
    object.Set("created_at", node.created_at);
    if (node.is_folder()) {
      object.Set("children", SerializeLibraryNodes(node.children));
    } else {
      // Never asserts validity: an entry's URL is written as it is held.
      object.Set("url", node.url.possibly_invalid_spec());
    }
    list.Append(std::move(object));
  }
  return list;
}

// Gives an empty string when the library cannot be written, for instance when it is nested beyond
// the limit. A written object takes at least its two braces, so an empty result means failure.
std::string LibraryObjectToText(const base::DictValue& library) {
  std::optional<std::string> text = base::WriteJsonWithOptions(
      library, base::JSONWriter::OPTIONS_PRETTY_PRINT, kLibraryJsonMaxDepth);
  return text.value_or(std::string());
}

std::string LibraryToText(const std::vector<LibrarySpace>& spaces,
                          std::string_view active_space,
                          const std::vector<LibraryProfile>& profiles) {
  std::string text;
  // Room for about the whole text, so that it is not copied as it grows.
  size_t estimate = 256;
  for (const LibrarySpace& space : spaces) {
    // The 256 bytes stand for the space's own members. Nodes start at level 2, inside a space that
    // is itself inside the "spaces" list.
    estimate += 256 + EstimateNodesText(space.nodes, 2);
  }
  // Only the capacity depends on the estimate: one that is too low costs a reallocation, one that
  // is too high some memory, and the text is the same.
  text.reserve(estimate);
  LibraryTextWriter writer(&text);
  writer.Write(spaces, active_space, profiles);
  return text;
}

std::optional<base::DictValue> ParseLibraryJsonObject(std::string_view text) {
  // Strict JSON, without extensions such as comments or trailing commas. Valid JSON with another
  // root, such as [1], is refused like damaged text, so callers can rely on having an object.
  std::optional<base::Value> value =
      base::JSONReader::Read(text, base::JSON_PARSE_RFC, kLibraryJsonMaxDepth);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(*value).TakeDict();
}

// The hash is over the bytes and not the records, so a change of spacing alone changes it.
// PersistentHash gives the same value in later runs, which lets the result be stored and compared;
// it is a short checksum and not proof that two texts are equal.
std::string LibraryTextHash(std::string_view bytes) {
  return std::to_string(base::PersistentHash(bytes));
}

// --- the load --------------------------------------------------------------

LoadedLibraryFiles::LoadedLibraryFiles() = default;
LoadedLibraryFiles::LoadedLibraryFiles(LoadedLibraryFiles&&) = default;
LoadedLibraryFiles& LoadedLibraryFiles::operator=(LoadedLibraryFiles&&) =
    default;
LoadedLibraryFiles::~LoadedLibraryFiles() = default;

// Returns in one of three states. With `library` set, the load worked. With it empty and
// `unreadable` false, nothing stands at the path, either because there was no file or because a
// damaged one was moved away. With `unreadable` true a file may still be there and must not be
// written over.
LoadedLibraryFiles LoadLibraryFiles(const base::FilePath& library_path) {
  LoadedLibraryFiles loaded;
  const base::FilePath folder = library_path.DirName();
  // Has to run before the folder is created: it does nothing when the new folder exists, so the
  // other order would leave the old library behind.
  MigrateLegacyLibraryDir(folder);
  // A failure shows later as files that cannot be found.
  base::CreateDirectory(folder);

  loaded.sync_folder = LoadLocationFile(folder).folder;

  // The device id and the merge base are needed only for syncing. Without a sync folder no id is
  // created, and the missing merge base means the hash below is not computed either.
  if (!loaded.sync_folder.empty()) {
    loaded.device_id = ReadOrCreateDeviceId(folder);
    loaded.sync_base = ReadJsonObjectFile(folder.Append(kSyncBaseFileName));
  }
  loaded.profile_map = ReadJsonObjectFile(folder.Append(kProfileMapFileName));
  loaded.current_space =
      ReadJsonObjectFile(folder.Append(kCurrentSpaceFileName));

  std::string bytes;
  switch (ReadExistingFile(library_path, &bytes)) {
    case FileRead::kMissing:
      // Not an error: the state files read above are still returned, and `library` stays empty.
      return loaded;
    case FileRead::kFailed:
      LOG(ERROR) << "halvex: cannot read " << library_path.value();
      loaded.unreadable = true;
      return loaded;
    case FileRead::kRead:
      break;
  }
  // The hash is compared with the merge base's only.
  if (loaded.sync_base) {
    loaded.library_hash = LibraryTextHash(bytes);
  }
  loaded.library = ParseLibraryText(bytes);
  if (loaded.library) {
    return loaded;
  }

  // Never replace an earlier backup: move to a name nothing holds yet.
  int64_t ms = base::Time::Now().InMillisecondsSinceUnixEpoch();
  base::FilePath backup;
  do {
    // If the name for millisecond 1000 is taken, 1001 is tried, and so on until one is free.
    // Keeping the backup in the same folder makes the move a plain rename.
    backup = folder.Append("library.corrupt-" + std::to_string(ms) + ".json");
    ++ms;
  } while (base::PathExists(backup));
  if (!base::Move(library_path, backup)) {
    LOG(ERROR) << "halvex: cannot back up corrupt " << library_path.value();
    // The damaged file is still in its place, so the caller is told to leave it alone instead of
    // starting a new library over it.
    loaded.unreadable = true;
    return loaded;
  }
  LOG(WARNING) << "halvex: corrupt library moved to " << backup.value();
  return loaded;
}

// An empty folder in the result means sync is off. A file that cannot be read gives this silently,
// being the usual case when sync was never set up, while one that is there but unusable is logged
// with the reason.
LibraryLocation LoadLocationFile(const base::FilePath& library_folder) {
  const base::FilePath path = library_folder.Append(kLocationFileName);
  std::string text;
  if (!base::ReadFileToString(path, &text)) {
    return LibraryLocation();
  }
  bool converted = false;
  std::string why;
  LibraryLocation location = ParseLocationFile(text, &converted, &why);
  if (location.folder.empty()) {
    LOG(ERROR) << "halvex: sync is off: " << path.value() << " " << why;
    return location;
  }
  if (converted) {
    // The folder named holds the library in its subfolder, made here when
    // the folder is there; a missing one is reported by the first read.
    if (base::DirectoryExists(location.folder.DirName()) &&
        !base::DirectoryExists(location.folder)) {
      if (base::CreateDirectory(location.folder)) {
        LOG(INFO) << "halvex: created the sync folder "
                  << location.folder.value();
      } else {
        LOG(ERROR) << "halvex: cannot create the sync folder "
                   << location.folder.value();
      }
    }
    // Stores the extended path together with a layout number, the member by which
    // ParseLocationFile decides whether to extend. Without this the next load would have to
    // convert again. It is written even when the subfolder could not be made.
    WriteLocationFile(library_folder, location);
  }
  return location;
}

// Works on the text alone and does not touch the disk. `converted` must not be null, while `why`
// may be, and `why` is set only when no folder results. The caller acts on the conversion.
LibraryLocation ParseLocationFile(std::string_view text,
                                  bool* converted,
                                  std::string* why) {
  *converted = false;
  LibraryLocation location;
  std::string reason;
  std::optional<base::DictValue> object = ParseLibraryJsonObject(text);
  // The checks run from coarse to fine and the first that fails gives the reason. `path` is
  // declared in the second condition and stays in scope for the branches after it.
  if (!object) {
    reason = "is not a JSON object";
  } else if (const std::string* path = object->FindString("folder");
             !path || path->empty()) {
    reason = "names no folder";
  } else if (!base::FilePath(*path).IsAbsolute()) {
    reason = "names the folder \"" + *path + "\", not an absolute path";
  } else {
    location.folder = base::FilePath(*path);
  }
  if (location.folder.empty()) {
    if (why) {
      *why = std::move(reason);
    }
    return location;
  }
  // Read only once the folder is known to be usable; a missing or mistyped value counts as false.
  location.pending_upload = object->FindBool("pending_upload").value_or(false);
  std::optional<double> layout = object->FindDouble("layout");
  // A missing layout, one that is not a number and any value up to 1 count as the older form. So
  // {"folder":"/s"} becomes the library subfolder of /s, while the same object with "layout":2
  // keeps /s as it stands.
  if (!layout || !(*layout > 1)) {
    location.folder = location.folder.Append(kLibraryFolderName);
    *converted = true;
  }
  return location;
}

void MigrateLegacyLibraryDir(const base::FilePath& library_folder) {
  // Anything at the new path stops the migration, even a plain file, so an existing library is not
  // mixed with or replaced by the old one.
  if (base::PathExists(library_folder)) {
    return;
  }
  const base::FilePath legacy =
      library_folder.DirName().Append(kLegacyLibraryFolderName);
  if (!base::DirectoryExists(legacy)) {
    return;
  }
  base::Move(legacy, library_folder);
}

bool WriteLocationFile(const base::FilePath& library_folder,
                       const LibraryLocation& location) {
  const base::FilePath path = library_folder.Append(kLocationFileName);
  // No folder means sync is off, and that is stored as the absence of the file. Deleting a file
  // that is not there counts as success.
  if (location.folder.empty()) {
    return base::DeleteFile(path);
  }
  base::DictValue object;
  object.Set("folder", location.folder.value());
  object.Set("layout", kLocationLayout);
  object.Set("pending_upload", location.pending_upload);
  return WriteCompactJsonFile(path, object);
}

// The two kinds of empty result differ. An empty dictionary means the file may be created or
// replaced; nullopt means it could not be read and may still hold an id, so it must be left as it
// is.
std::optional<base::DictValue> ReadDeviceFile(
    const base::FilePath& library_folder) {
  const base::FilePath path = library_folder.Append(kDeviceFileName);
  std::string bytes;
  switch (ReadExistingFile(path, &bytes)) {
    case FileRead::kMissing:
      return base::DictValue();
    case FileRead::kFailed:
      return std::nullopt;
    case FileRead::kRead:
      break;
  }
  bool damaged = false;
  base::DictValue object = ParseDeviceFile(bytes, &damaged);
  // The id is looked up in any case, but only one salvaged from a damaged file is logged.
  if (const std::string* id = object.FindString("id"); damaged && id) {
    LOG(WARNING) << "halvex: damaged " << path.value()
                 << "; keeping its device id " << *id;
  }
  return object;
}

// Gives a dictionary for any input: the parsed object, or after damage one with at most the
// salvaged id. Other members of a damaged file are lost. `damaged` may be null when the caller
// does not need to know.
base::DictValue ParseDeviceFile(std::string_view bytes, bool* damaged) {
  std::optional<base::DictValue> object = ParseLibraryJsonObject(bytes);
  if (damaged) {
    *damaged = !object;
  }
  if (object) {
    return std::move(*object);
  }
  base::DictValue salvaged;
  std::string id = SalvageDeviceId(bytes);
  if (!id.empty()) {
    salvaged.Set("id", std::move(id));
  }
  return salvaged;
}

// Prefers a well-formed id in the file, then `known_id`, then a new random one. Keeping the old id
// wherever possible matters because it names this device's files in the sync folder, and a new one
// makes the device look like another.
std::string ReadOrCreateDeviceId(const base::FilePath& library_folder,
                                 std::string_view known_id) {
  std::optional<base::DictValue> device = ReadDeviceFile(library_folder);
  if (device) {
    if (const std::string* id = device->FindString("id")) {
      if (IsDeviceIdForm(*id)) {
        return *id;
      }
      // It would name this device's files in the sync folder.
      LOG(WARNING) << "halvex: the device id in "
                   << library_folder.Append(kDeviceFileName).value()
                   << " is not one; making a new one";
    }
  }
  std::string id;
  if (IsDeviceIdForm(known_id)) {
    id = std::string(known_id);
  } else {
    // A UUID begins with 8 hex digits, a hyphen and 4 more digits, so its first 12 characters give
    // 8, the hyphen and 3, the form that SalvageDeviceId looks for. They end before the UUID's
    // version digit, so the digits taken are all random.
    id = kDeviceIdPrefix +
         base::Uuid::GenerateRandomV4().AsLowercaseString().substr(0, 12);
  }
  // After a failed read nothing is written, so the id returned may hold for this run only, and an
  // id still in the file is there to be found next time. Otherwise the id is set in the dictionary
  // that was read, which keeps its other members.
  if (device) {
    device->Set("id", id);
    WriteCompactJsonFile(library_folder.Append(kDeviceFileName), *device);
  }
  return id;
}

// --- writes ----------------------------------------------------------------

bool WriteCompactJsonFile(const base::FilePath& path,
                          const base::DictValue& value) {
  // Options of 0 give text without line breaks or indentation. If the value is nested too deeply
  // there is no text, and the file on disk stays untouched.
  std::optional<std::string> text =
      base::WriteJsonWithOptions(value, 0, kLibraryJsonMaxDepth);
  if (!text) {
    return false;
  }
  // The text goes to a temporary file that then replaces the old one, so a reader finds either the
  // old content or the new and not a part of it.
  return base::ImportantFileWriter::WriteFileAtomically(path, *text);
}

// With 3 attempts the pauses are 200 and then 400 ms, and none follows the last failure. The
// calling thread is blocked meanwhile. With `attempts` at 0 or below nothing is written and the
// result is false.
bool WriteFileWithRetries(const base::FilePath& path,
                          std::string_view text,
                          int attempts) {
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (base::ImportantFileWriter::WriteFileAtomically(path, text)) {
      return true;
    }
    if (attempt < attempts) {
      PauseBeforeRetry(base::Milliseconds(200 * attempt));
    }
  }
  LOG(ERROR) << "halvex: cannot write " << path.value();
  return false;
}

void LogLibraryBackup(std::string_view why, const base::FilePath& backup) {
  LOG(WARNING) << "halvex: " << why << "; backup in " << backup.value();
}

void LogLibraryTooDeepToWrite(const base::FilePath& path) {
  LOG(ERROR) << "halvex: cannot write " << path.value()
             << ": the library is nested too deeply to be written";
}

// Applies to the whole process until it is set again. An empty callback brings back the real
// sleep, so a test should pass one when it is done.
void SetRetryPauseForTesting(RetryPauseCallback pause) {
  RetryPause() = std::move(pause);
}

// Gives code outside this unit the same pause, so the callback set for tests covers its retries
// too.
void PauseBeforeWriteRetry(base::TimeDelta delay) {
  PauseBeforeRetry(delay);
}

}  // namespace halvex
