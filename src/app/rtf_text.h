#pragma once
#include <string>

// The plain text of a rich-text document, as the about box shows the export statement: paragraphs become
// line feeds, hex escapes their byte (Windows-1252), and control words, pictures, font and colour tables are
// left out. Any input gives a text; a file that is not rich text is taken as plain text.
std::string RtfToPlainText(const std::string& document);

// Whether a text shown in a text box is worth showing: more than one line, or one line of more than one
// character.
bool HasMoreThanOneCharacter(const std::string& text);
