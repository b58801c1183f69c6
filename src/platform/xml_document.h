// A parsed XML text whose elements are read by path; the XML library stays behind the engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
}

// One element as read: its own words and its attributes.
struct XmlElement {
  std::string text;  // the element's first text child; "" when it has none
  std::vector<std::pair<std::string, std::string>> attributes;

  // The attribute's value; "" when the element does not have it.
  std::string Attribute(std::string_view name) const;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();

  // Parses UTF-8 text; false when it is not well-formed XML, with Error() saying where and why (the document
  // is then empty: a partial tree is never read).
  bool Parse(const std::string& text);
  const std::string& Error() const { return error; }
  // Every element at an absolute path of element names such as "/Game/MainMenu/Element", in document order.
  std::vector<XmlElement> Elements(std::string_view path) const;

 private:
  std::unique_ptr<pugi::xml_document> document;
  std::string error;
};
