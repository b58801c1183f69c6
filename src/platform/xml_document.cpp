// XML through pugixml, walked by element names only: no XPath expression can throw here.
#include "platform/xml_document.h"

#include <cstdio>

#include <pugixml.hpp>

namespace {

// The path's element names: "/Game/Hints/Element" gives Game, Hints, Element.
std::vector<std::string> NamesOf(std::string_view path) {
  // Empty names are dropped, so leading, doubled or trailing slashes change nothing and "" or "/"
  // gives no names.
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Copies the strings out of the tree, so the result outlives a later Parse or the document itself.
XmlElement Read(const pugi::xml_node& node) {
  XmlElement element{node.child_value(), {}};
  for (const pugi::xml_attribute& attribute : node.attributes())
    element.attributes.emplace_back(attribute.name(), attribute.value());
  return element;
}

}  // namespace

std::string XmlElement::Attribute(std::string_view name) const {
  // The first match wins. An attribute that is present but empty looks the same as a missing one.
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  return {};
}

// Constructor and destructor are defined here because the header only forward-declares
// pugi::xml_document, and unique_ptr needs the complete type to delete it.
XmlDocument::XmlDocument() : document(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(const std::string& text) {
  const pugi::xml_parse_result result =
      document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (result) {
    // Clears the message of an earlier failed Parse.
    error.clear();
    return true;
  }
  char where[160];
  snprintf(where, sizeof where, "at byte %td (%s)", result.offset, result.description());
  error = where;
  // pugixml keeps what it read before the error, so the partial tree is dropped here.
  document->reset();
  return false;
}

std::vector<XmlElement> XmlDocument::Elements(std::string_view path) const {
  const std::vector<std::string> names = NamesOf(path);
  // Descends one name at a time, keeping every match. Walking parents in order keeps the result in
  // document order.
  std::vector<pugi::xml_node> level{*document};
  for (const std::string& name : names) {
    std::vector<pugi::xml_node> next;
    for (const pugi::xml_node& parent : level)
      for (const pugi::xml_node& child : parent.children(name.c_str())) next.push_back(child);
    level = std::move(next);
  }
  std::vector<XmlElement> elements;
  // Without names, level still holds the document node itself, which is no element.
  if (names.empty()) return elements;
  for (const pugi::xml_node& node : level) elements.push_back(Read(node));
  return elements;
}
