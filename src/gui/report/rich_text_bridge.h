#pragma once

#include <QFont>
#include <QString>
#include <optional>
#include <string_view>

#include "report/rtf_document.h"

class QTextDocument;

namespace ondrel::gui {

// Between the editor's document and the codec's model. Attributes a character does
// not carry itself come from the document's default font.
rtf::Document FromTextDocument(const QTextDocument& doc);
// Replaces the document's content by the model's paragraphs.
void ToTextDocument(const rtf::Document& model, QTextDocument& doc);

// The text of a plain text file: UTF-8 when the bytes are valid UTF-8, else
// Windows-1252 (the older programs' text files). nullopt when the bytes are not text
// at all (they hold NUL bytes).
std::optional<QString> DecodePlainText(std::string_view bytes);

}  // namespace ondrel::gui
