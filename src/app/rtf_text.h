#pragma once
#include <string>
#include <vector>

// A piece of a rich-text document's text in one character format.
struct RtfRun {
  std::string text;  // Windows-1252; "\n" ends a paragraph
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// The text of a rich-text document in its bold, italic and underlined runs: paragraphs become line feeds, hex
// escapes their byte (Windows-1252), and control words, pictures, font and colour tables are left out. Any
// input gives runs; a file that is not rich text is one plain run.
std::vector<RtfRun> RtfToRuns(const std::string& document);

// The runs' text alone, without their formats.
std::string RtfToPlainText(const std::string& document);

// Whether a text shown in a text box is worth showing: more than one line (a closing line feed starts none),
// or one line of more than one character.
bool HasMoreThanOneCharacter(const std::string& text);
