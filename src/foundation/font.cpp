/*
 * Stores a font as a row of keyed records and reads it back by key, so the order of the records
 * does not matter. The keys of both methods must stay identical, or saved fonts lose that field.
 */
#include "foundation/font.h"

#include "foundation/met_file_io.h"

void CFont::WriteTo(std::ostream& stream) const {
  using MetFileIO::WriteElement;
  WriteElement<std::string>(stream, name_, "FONT_NAME_");
  WriteElement<std::int32_t>(stream, color_, "FONT_COLOR");
  WriteElement<std::int32_t>(stream, size_, "FONT_SIZE_");
  WriteElement<std::int32_t>(stream, bold_, "FONTSTYLEB");
  WriteElement<std::int32_t>(stream, italic_, "FONTSTYLEI");
  WriteElement<std::int32_t>(stream, underline_, "FONTSTYLEU");
  WriteElement<std::int32_t>(stream, strikeOut_, "FONTSTYLES");
}

void CFont::ReadFrom(std::istream& stream) {
  MetFileIO::CFileReader reader;
  // The reader gets pointers to the fields and fills them directly while it reads; nothing is
  // copied afterwards.
  reader.AddElement<std::string>("FONT_NAME_", &name_);
  reader.AddElement<std::int32_t>("FONT_COLOR", &color_);
  reader.AddElement<std::int32_t>("FONT_SIZE_", &size_);
  reader.AddElement<std::int32_t>("FONTSTYLEB", &bold_);
  reader.AddElement<std::int32_t>("FONTSTYLEI", &italic_);
  reader.AddElement<std::int32_t>("FONTSTYLEU", &underline_);
  reader.AddElement<std::int32_t>("FONTSTYLES", &strikeOut_);
  reader.Read(stream);
}
