#pragma once

#include <string_view>

class QIODevice;

// Streams an XML document from a device through expat, the way the large parts
// of a workbook are read: names come without their namespace prefix (as
// QXmlStreamReader's name() gives them), text in UTF-8, and no event allocates.
class GestoreXml
{
public:
    virtual ~GestoreXml() = default;
    // `attributi` is expat's list: name, value, name, value..., then null.
    // An attribute with a prefix keeps its namespace in its name, so that a
    // plain name matches only the attribute without prefix.
    virtual void inizio(std::string_view nome, const char **attributi) = 0;
    virtual void fine() = 0;
    // A run of the element's text; one text may come in several runs.
    virtual void testo(std::string_view pezzo) = 0;
    // True once the rest of the document is not wanted.
    virtual bool basta() const { return false; }
};

namespace ScorriXml {

// Reads the whole document (or up to where basta() turns true). Throws
// ErroreImportazione when it is no well-formed XML.
void leggi(QIODevice &dispositivo, GestoreXml &gestore);

// The same for the XML that spreadsheet programs write (UTF-8, the predefined
// entities, no markup declarations, comments, sections or instructions,
// namespaces declared on the root), several times faster. False, with the
// gestore's state unusable, for any other document, well-formed or not: read it
// then with leggi().
bool leggiSemplice(QIODevice &dispositivo, GestoreXml &gestore);

// The value of the attribute `nome` in expat's list; null when it is absent.
const char *attributo(const char **attributi, std::string_view nome);

} // namespace ScorriXml
