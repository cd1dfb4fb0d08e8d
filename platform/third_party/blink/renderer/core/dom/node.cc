/*
 * Implements the small document tree: parents own their children, children point back to their
 * parent and remember their position. Nodes are added by appending, which keeps those positions
 * valid for the sibling walk. Events start at one element and climb the parent links, and
 * serialisation descends the same tree, appending to a single output string.
 */
#include "third_party/blink/renderer/core/dom/node.h"

#include "base/strings/escape.h"
#include "base/strings/string_split.h"
#include "base/strings/utf_string_conversions.h"

namespace blink {

namespace {

// Elements that have no end tag in HTML.
bool IsVoidElement(const std::string& tag) {
  return tag == "br" || tag == "meta" || tag == "input" || tag == "link" ||
         tag == "img" || tag == "hr";
}

}  // namespace

Node::~Node() = default;

// Starts right behind this node's stored index instead of searching for the node among its
// siblings. Text nodes in between are skipped, and a node without a parent has no siblings.
Element* Node::NextElementSibling() const {
  if (!parent_) {
    return nullptr;
  }
  const auto& siblings = parent_->children();
  for (size_t i = index_in_parent_ + 1; i < siblings.size(); ++i) {
    if (siblings[i]->IsElement()) {
      return static_cast<Element*>(siblings[i].get());
    }
  }
  return nullptr;
}

Text::Text(std::u16string data) : Node(Type::kText), data_(std::move(data)) {}

Text::~Text() = default;

void Text::Serialize(std::string* out) const {
  *out += base::EscapeForHTML(base::UTF16ToUTF8(data_));
}

Element::Element(std::string tag_name)
    : Node(Type::kElement), tag_name_(std::move(tag_name)) {}

Element::~Element() = default;

const std::string* Element::GetAttribute(const std::string& name) const {
  for (const auto& attribute : attributes_) {
    if (attribute.first == name) {
      return &attribute.second;
    }
  }
  return nullptr;
}

// Replaces the value in place when the name exists, so names stay unique and keep their first
// position in the output. RemoveAttribute() can therefore stop at its first match.
void Element::SetAttribute(const std::string& name, std::string value) {
  for (auto& attribute : attributes_) {
    if (attribute.first == name) {
      attribute.second = std::move(value);
      return;
    }
  }
  attributes_.emplace_back(name, std::move(value));
}

void Element::RemoveAttribute(const std::string& name) {
  for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
    if (it->first == name) {
      attributes_.erase(it);
      return;
    }
  }
}

// Compares whole names: "vs-source line-wrap" has the class "vs-source" but not "vs".
bool Element::HasClass(const std::string& class_name) const {
  const std::string* classes = GetAttribute("class");
  if (!classes) {
    return false;
  }
  for (const std::string& piece : base::SplitString(
           *classes, " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (piece == class_name) {
      return true;
    }
  }
  return false;
}

// The index is taken before the push, when the size equals the new position: the third child gets
// 2. The child must not be null. The returned pointer stays valid while the parent lives, as
// growing the vector moves the owning pointers and not the nodes.
Node* Element::AppendChild(std::unique_ptr<Node> child) {
  child->parent_ = this;
  child->index_in_parent_ = children_.size();
  children_.push_back(std::move(child));
  return children_.back().get();
}

Element* Element::AppendElement(std::string tag_name) {
  return static_cast<Element*>(
      AppendChild(std::make_unique<Element>(std::move(tag_name))));
}

Text* Element::AppendText(std::u16string data) {
  return static_cast<Text*>(
      AppendChild(std::make_unique<Text>(std::move(data))));
}

Element* Element::FirstElementChild() const {
  for (const auto& child : children_) {
    if (child->IsElement()) {
      return static_cast<Element*>(child.get());
    }
  }
  return nullptr;
}

void Element::AddEventListener(const std::string& type, Listener listener) {
  listeners_.emplace_back(type, std::move(listener));
}

// The same event object goes to each listener, and its target stays the starting element while it
// climbs. A listener on a container can thus tell which descendant was hit.
void Element::DispatchEvent(Event& event) {
  event.target = this;
  for (Element* element = this; element; element = element->parent()) {
    for (const auto& [type, listener] : element->listeners_) {
      if (type == event.type) {
        listener.Run(event);
      }
    }
  }
}

std::u16string Element::TextContent() const {
  std::u16string text;
  for (const auto& child : children_) {
    text += child->TextContent();
  }
  return text;
}

void Element::Serialize(std::string* out) const {
  *out += "<" + tag_name_;
  for (const auto& [name, value] : attributes_) {
    *out += " " + name + "=\"" + base::EscapeForHTML(value) + "\"";
  }
  *out += ">";
  // Void elements end here, so children appended to one would not be written.
  if (IsVoidElement(tag_name_)) {
    return;
  }
  if (tag_name_ == "style") {
    // Style text is raw text in HTML.
    for (const auto& child : children_) {
      *out += base::UTF16ToUTF8(child->TextContent());
    }
  } else {
    for (const auto& child : children_) {
      child->Serialize(out);
    }
  }
  *out += "</" + tag_name_ + ">";
}

}  // namespace blink
