#include "ScorriXml.h"

#include "ImportaFoglio.h"

#include <QIODevice>

#include <expat.h>

#include <cstring>
#include <memory>

namespace {

// Between a namespace and a local name in the names expat gives; no name or
// namespace of a well-formed document can hold it.
constexpr char kSeparatore = '\x01';

struct Stato {
    XML_Parser parser;
    GestoreXml &gestore;
    bool versioneIgnota = false;
};

std::string_view senzaNamespace(const char *nome)
{
    const char *locale = std::strrchr(nome, kSeparatore);
    return locale ? std::string_view(locale + 1) : std::string_view(nome);
}

void XMLCALL inizio(void *dati, const XML_Char *nome, const XML_Char **attributi)
{
    auto *stato = static_cast<Stato *>(dati);
    stato->gestore.inizio(senzaNamespace(nome), attributi);
    if (stato->gestore.basta())
        XML_StopParser(stato->parser, XML_FALSE);
}

void XMLCALL fine(void *dati, const XML_Char *)
{
    static_cast<Stato *>(dati)->gestore.fine();
}

void XMLCALL testo(void *dati, const XML_Char *pezzo, int lunghezza)
{
    static_cast<Stato *>(dati)->gestore.testo(std::string_view(pezzo, std::size_t(lunghezza)));
}

// Only version 1.0 is read, as the parser the other parts go through reads it.
void XMLCALL dichiarazione(void *dati, const XML_Char *versione, const XML_Char *, int)
{
    auto *stato = static_cast<Stato *>(dati);
    if (versione && std::strcmp(versione, "1.0") != 0) {
        stato->versioneIgnota = true;
        XML_StopParser(stato->parser, XML_FALSE);
    }
}

[[noreturn]] void danneggiato()
{
    throw ErroreImportazione(ImportaFoglio::messaggioDanneggiato());
}

} // namespace

namespace ScorriXml {

void leggi(QIODevice &dispositivo, GestoreXml &gestore)
{
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreateNS(nullptr, kSeparatore),
                                                                         XML_ParserFree);
    if (!parser)
        throw std::bad_alloc();
    Stato stato{parser.get(), gestore};
    XML_SetUserData(parser.get(), &stato);
    XML_SetElementHandler(parser.get(), inizio, fine);
    XML_SetCharacterDataHandler(parser.get(), testo);
    XML_SetXmlDeclHandler(parser.get(), dichiarazione);
    constexpr int kBlocco = 1 << 16;
    for (;;) {
        void *blocco = XML_GetBuffer(parser.get(), kBlocco);
        if (!blocco)
            throw std::bad_alloc();
        const qint64 letti = dispositivo.read(static_cast<char *>(blocco), kBlocco);
        if (letti < 0)
            danneggiato();
        const bool ultimo = letti == 0;
        if (XML_ParseBuffer(parser.get(), int(letti), ultimo) != XML_STATUS_OK) {
            if (XML_GetErrorCode(parser.get()) == XML_ERROR_ABORTED && !stato.versioneIgnota)
                return; // stopped: the rest is not wanted
            danneggiato();
        }
        if (ultimo)
            return;
    }
}

const char *attributo(const char **attributi, std::string_view nome)
{
    for (; *attributi; attributi += 2) {
        if (nome == *attributi)
            return attributi[1];
    }
    return nullptr;
}

} // namespace ScorriXml
