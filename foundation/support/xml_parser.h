#pragma once
// The program's own small XML document for settings files and service answers: elements,
// element text and (read-only) attributes, nodes addressed by slash-separated paths.
//
// Files are written as ASCII with every character outside a small safe set escaped as "&#x"
// plus two upper-case hex digits of its Windows-1252 byte (no closing semicolon); a character
// the code page cannot hold is written as its UTF-8 bytes, so nothing is lost. Reading
// decodes those escapes as Windows-1252, keeps well-formed UTF-8 in element text and
// attributes, and takes any other byte as Windows-1252; in memory every text is UTF-8.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Deeper documents are refused when read and when saved: no real settings file or answer comes
// near it, and the tree's recursive walks stay far from the stack's end.
constexpr int MaxXmlDepth = 1000;

class Txmlobj {
public:
  Txmlobj() = default;
  // Frees the subtree without recursion, so that no depth of nodes added in code runs out of stack.
  ~Txmlobj();
  Txmlobj(const Txmlobj&) = delete;
  Txmlobj& operator=(const Txmlobj&) = delete;

  std::string Name;
  std::string Value;  // the last text read inside the element
  std::vector<std::unique_ptr<Txmlobj>> Children;  // document order
  Txmlobj* Parent = nullptr;
  std::vector<std::string> Attributes;  // lines "name=value", as read

  Txmlobj* AddChild(std::string name);
};

class TxmlParser {
public:
  // Frees the tree and resets counts, path, current node and iteration; keeps the name filter.
  void Clear();

  // Reads the file's lines and parses them; the number of lines, or 0 with an empty document
  // when the file cannot be read or is refused.
  int LoadFromFile(const std::string& fileName);
  // Parses lines held in memory (bytes as stored) and selects the root; the number of lines. A
  // document nested deeper than MaxXmlDepth is refused: 0, an empty document and ParseError set.
  int ParseLines(const std::vector<std::string>& lines);
  // Why the last parse refused its document; empty when it did not.
  const std::string& ParseError() const { return parseError_; }

  // Makes the node at the path current; on failure the current node stays and the path is
  // cleared. Both reset the child iteration.
  bool SelectPath(std::string_view path);
  // Like SelectPath from the root, creating what is missing; always true.
  bool ForcePath(std::string_view path);

  // Iterate over the current node's children, all of them or those named (ignoring case).
  bool FindFirstChild(std::string_view name);
  bool FindNextChild();
  // An attribute of the found child, empty when there is none.
  std::string GetChildAttribute(std::string_view name) const;

  // Values at a path relative to the found child, else the current node; missing nodes read
  // as empty, 0 or false.
  std::string ReadString(std::string_view path) const;
  int ReadInteger(std::string_view path) const;
  double ReadFloat(std::string_view path) const;
  bool ReadBool(std::string_view path) const;

  // Appends a child to the found child, else the current node, and makes it current.
  bool AddNode(std::string_view name);
  // Sets the value of the current node's child of that name, appending it when create is set;
  // the written child becomes the found child.
  bool WriteString(std::string_view name, std::string_view value, bool create);
  bool WriteInteger(std::string_view name, int value, bool create);
  bool WriteFloat(std::string_view name, double value, bool create);
  bool WriteBool(std::string_view name, bool value, bool create);

  // False without writing when the file exists and overwrite is not set, when the tree is nested
  // deeper than MaxXmlDepth, or when the file cannot be written (logged); the old file stays whole
  // until the new one is complete.
  bool SaveToFile(const std::string& fileName, bool overwrite) const;

  Txmlobj* Root() const { return root_.get(); }
  Txmlobj* CurrentNode() const { return current_; }
  Txmlobj* FoundChild() const { return found_; }
  const std::string& CurrentPath() const { return currentPath_; }
  const std::string& NameFilter() const { return nameFilter_; }
  int ChildIndex() const { return childIndex_; }
  int ElementCount() const { return elementCount_; }
  int MaxDepth() const { return maxDepth_; }
  // The elements the last parse left open: a document that was cut off before its end.
  int UnclosedElements() const { return unclosedElements_; }

private:
  // False when the line opens an element deeper than MaxXmlDepth.
  bool ParseLine(std::string_view line, Txmlobj*& node, int& depth);
  void OpenElement(std::string_view tag, Txmlobj*& node, int& depth);
  void ResetIteration();
  Txmlobj* ReadBase() const { return found_ ? found_ : current_; }

  std::unique_ptr<Txmlobj> root_;
  Txmlobj* current_ = nullptr;
  Txmlobj* found_ = nullptr;
  std::string currentPath_;
  std::string nameFilter_;
  int childIndex_ = 0;
  int elementCount_ = 0;
  int maxDepth_ = 0;
  int unclosedElements_ = 0;
  std::string parseError_;
};

// The escape form of values: as written between the tags, and back.
std::string XmlEscapeValue(std::string_view text);
std::string XmlDecodeText(std::string_view raw);

}  // namespace qv
