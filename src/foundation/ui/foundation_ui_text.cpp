/*
 * Converts core text to and from QString by way of UTF-8, while file-system paths go through
 * QFile's own name encoding and skip the Windows-1252 step.
 */
#include "foundation/ui/foundation_ui_text.h"

#include <QFile>

#include "foundation/text_codec.h"

QString ToQString(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string ToAnsiString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }
