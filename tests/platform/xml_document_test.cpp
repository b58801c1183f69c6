// The engine's XML reader: elements by path in document order, their words and attributes, no partial trees.
#include "platform/xml_document.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The tests parse short literals and compare what a path finds with the expected words, flattened
// by this helper into plain strings in the order Elements returns them. Parse comes first and
// reports success; Error then holds the reason for a failure or is empty. One document can be
// parsed again, and each attempt replaces what the last one left.
std::vector<std::string> TextsAt(const XmlDocument& document, const char* path) {
  std::vector<std::string> texts;
  for (const XmlElement& element : document.Elements(path)) texts.push_back(element.text);
  return texts;
}

TEST(XmlDocumentTest, APathGathersEveryMatchingElementInDocumentOrder) {
  XmlDocument document;
  ASSERT_TRUE(document.Parse(
      "<Game><Hints><Element>a</Element><Other>x</Other><Element>b</Element></Hints>"
      "<Hints><Element>c<b>bold</b>tail</Element><Element/></Hints><Menu><Element>m</Element></Menu></Game>"))
      << document.Error();
  // Both Hints blocks contribute and Other is passed over. In the third match the words stop at
  // the nested tag, so "bold" and "tail" are left out.
  EXPECT_EQ(TextsAt(document, "/Game/Hints/Element"), (std::vector<std::string>{"a", "b", "c", ""}))
      << "an element's words are its first text; an empty element has none";
  EXPECT_EQ(TextsAt(document, "/Game/Menu/Element"), std::vector<std::string>{"m"});
  EXPECT_TRUE(document.Elements("/Game/Nothing/Element").empty());
  EXPECT_TRUE(document.Elements("/Hints/Element").empty()) << "paths start at the root element";
  EXPECT_TRUE(document.Elements("").empty());
}

TEST(XmlDocumentTest, AttributesAreReadByNameAndAMissingOneIsEmpty) {
  XmlDocument document;
  ASSERT_TRUE(document.Parse("<Game><Text key=\"boxes\" one=\"{n} box\">{n} boxes</Text></Game>"));
  const std::vector<XmlElement> texts = document.Elements("/Game/Text");
  // Fatal on purpose, because the lines below index the first element.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Attribute("key"), "boxes");
  EXPECT_EQ(texts[0].Attribute("one"), "{n} box");
  EXPECT_EQ(texts[0].Attribute("few"), "");
  EXPECT_EQ(texts[0].text, "{n} boxes");
}

TEST(XmlDocumentTest, BrokenTextSaysWhereAndLeavesNothingHalfRead) {
  XmlDocument document;
  ASSERT_TRUE(document.Parse("<Game><Element>old</Element></Game>"));
  // The text ends inside the second Element, after a complete first one that must not show up
  // either.
  EXPECT_FALSE(document.Parse("<Game><Element>new</Element><Element>cut"));
  EXPECT_NE(document.Error().find("at byte"), std::string::npos) << document.Error();
  EXPECT_TRUE(document.Elements("/Game/Element").empty())
      << "neither the partial tree nor the old one is read";
  EXPECT_TRUE(document.Parse("<Game><Element>again</Element></Game>"));
  EXPECT_EQ(document.Error(), "");
  EXPECT_EQ(TextsAt(document, "/Game/Element"), std::vector<std::string>{"again"});
}

}  // namespace
