// A small DOM for the documents the renderer builds itself: elements with
// attributes, text nodes, tree links, event listeners and an HTML
// serialiser.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_DOM_NODE_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_DOM_NODE_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"

namespace blink {

class Element;

// An event as listeners see it. A mouse event carries its Shift key.
struct Event {
  std::string type;
  Element* target = nullptr;
  bool is_mouse_event = false;
  bool shift_key = false;
};

class Node {
 public:
  enum class Type { kElement, kText };

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  Type type() const { return type_; }
  bool IsElement() const { return type_ == Type::kElement; }
  Element* parent() const { return parent_; }

  // The next sibling that is an element, or null.
  Element* NextElementSibling() const;

  // The text of this node and everything under it, in order.
  virtual std::u16string TextContent() const = 0;
  // This node as HTML.
  virtual void Serialize(std::string* out) const = 0;

 protected:
  explicit Node(Type type) : type_(type) {}

 private:
  friend class Element;

  const Type type_;
  Element* parent_ = nullptr;
  size_t index_in_parent_ = 0;
};

class Text : public Node {
 public:
  explicit Text(std::u16string data);
  ~Text() override;

  const std::u16string& data() const { return data_; }
  std::u16string TextContent() const override { return data_; }
  void Serialize(std::string* out) const override;

 private:
  std::u16string data_;
};

class Element : public Node {
 public:
  using Listener = base::RepeatingCallback<void(Event& event)>;

  explicit Element(std::string tag_name);
  ~Element() override;

  const std::string& tag_name() const { return tag_name_; }

  // The attribute's value, or null when the element has none of the name.
  const std::string* GetAttribute(const std::string& name) const;
  void SetAttribute(const std::string& name, std::string value);
  void RemoveAttribute(const std::string& name);
  bool HasClass(const std::string& class_name) const;

  // Appends `child` and returns it.
  Node* AppendChild(std::unique_ptr<Node> child);
  Element* AppendElement(std::string tag_name);
  Text* AppendText(std::u16string data);

  const std::vector<std::unique_ptr<Node>>& children() const {
    return children_;
  }
  bool HasChildren() const { return !children_.empty(); }
  Element* FirstElementChild() const;

  void AddEventListener(const std::string& type, Listener listener);
  // Runs the listeners of `event.type` on this element, then on each
  // ancestor (the event bubbles); `event.target` is this element.
  void DispatchEvent(Event& event);

  std::u16string TextContent() const override;
  void Serialize(std::string* out) const override;

 private:
  const std::string tag_name_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::pair<std::string, Listener>> listeners_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_DOM_NODE_H_
