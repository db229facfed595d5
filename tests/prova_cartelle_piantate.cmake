# The folder check on small trees planted here: a clean one passes, and each
# fault fails it with its own message.
#   cmake -DCONTROLLO=<prova_cartelle.cmake> -DLAVORO=<scratch folder> -P prova_cartelle_piantate.cmake

cmake_minimum_required(VERSION 3.25)

# pianta(<case> <file> <text> [<file> <text>...]): a tree of its own for one case,
# "|" for a new line and "@" for a semicolon in the texts.
function(pianta caso)
  file(REMOVE_RECURSE "${LAVORO}/${caso}")
  set(argomenti ${ARGN})
  while(argomenti)
    list(POP_FRONT argomenti percorso testo)
    string(REPLACE "|" "\n" testo "${testo}")
    string(ASCII 59 punto_e_virgola)
    string(REPLACE "@" "${punto_e_virgola}" testo "${testo}")
    file(WRITE "${LAVORO}/${caso}/${percorso}" "${testo}\n")
  endwhile()
endfunction()

# verifica(<case> <expected message, or empty for a pass>)
function(verifica caso atteso)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSORGENTI=${LAVORO}/${caso} -P ${CONTROLLO}
                  RESULT_VARIABLE esito ERROR_VARIABLE errori OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " errori "${errori}")
  if(atteso STREQUAL "")
    if(NOT esito EQUAL 0)
      message(SEND_ERROR "${caso}: a clean tree failed the check: ${errori}")
    endif()
  elseif(esito EQUAL 0)
    message(SEND_ERROR "${caso}: the check passed a faulty tree")
  else()
    string(FIND "${errori}" "${atteso}" dove)
    if(dove EQUAL -1)
      message(SEND_ERROR "${caso}: expected \"${atteso}\", got: ${errori}")
    endif()
  endif()
endfunction()

# A clean tree: windows over a store, a namespace declared and defined in one
# folder, an interface declared low and implemented high, and a local helper
# that shares its name with another folder's function.
set(pulito
  store/Dati.h "#pragma once|namespace Dati {|int conta()@|} // namespace Dati"
  store/Dati.cpp "#include \"Dati.h\"|namespace Dati {|int conta()|{|    return 1@|}|} // namespace Dati"
  base/Apertura.h "#pragma once|class Apertura|{|public:|    virtual void mappa() = 0@|}@|int misura()@"
  base/Apertura.cpp "#include \"Apertura.h\"|int misura()|{|    return 2@|}"
  mappa/Mappa.h "#pragma once|#include \"base/Apertura.h\"|#include \"store/Dati.h\"|class TfrmMappa|{|}@"
  mappa/Mappa.cpp "#include \"Mappa.h\"|namespace {|int misura()|{|    return 3@|}|} // namespace|int conta()|{|    return misura()@|}"
  app/Registro.h "#pragma once|#include \"base/Apertura.h\"|class Registro final : public Apertura|{|    void mappa() override@|}@"
  app/Registro.cpp "#include \"Registro.h\"|#include \"mappa/Mappa.h\"|void Registro::mappa()|{|}"
)
pianta(pulito ${pulito})
verifica(pulito "")

pianta(due_cartelle ${pulito} base/Ritorno.h "#pragma once|#include \"mappa/Mappa.h\"")
verifica(due_cartelle "include each other in a circle: base/ -> mappa/ -> base/")

# Circles of three and four folders: no two of them include each other.
pianta(tre_cartelle ${pulito}
  mappa/Giro.h "#pragma once|#include \"serie/Serie.h\""
  serie/Serie.h "#pragma once|#include \"app/Registro.h\"")
verifica(tre_cartelle "include each other in a circle: app/ -> mappa/ -> serie/ -> app/")
pianta(quattro_cartelle ${pulito}
  luoghi/Luoghi.h "#pragma once|#include \"posta/Posta.h\""
  posta/Posta.h "#pragma once|#include \"serie/Serie.h\""
  serie/Serie.h "#pragma once|#include \"stat/Stat.h\""
  stat/Stat.h "#pragma once|#include \"luoghi/Luoghi.h\"")
verifica(quattro_cartelle "include each other in a circle: luoghi/ -> posta/ -> serie/ -> stat/ -> luoghi/")

pianta(store_dipendente ${pulito} store/Fuori.h "#pragma once|#include \"base/Apertura.h\"")
verifica(store_dipendente "store/ must include nothing outside itself: store/Fuori.h includes base/")

# The opener declared in one folder and defined beside the window in another.
pianta(membro_altrove ${pulito}
  base/Aperture.h "#pragma once|namespace Aperture {|void mappa()@|} // namespace Aperture"
  mappa/Apri.cpp "#include \"base/Aperture.h\"|void Aperture::mappa()|{|}")
verifica(membro_altrove "mappa/Apri.cpp defines a member of Aperture, declared in base/")
pianta(namespace_riaperto ${pulito}
  mappa/Conta.cpp "#include \"store/Dati.h\"|namespace Dati {|int doppio()|{|    return 2@|}|} // namespace Dati")
verifica(namespace_riaperto "mappa/Conta.cpp adds to namespace Dati, declared in store/")
pianta(libera_altrove ${pulito}
  mappa/Misura.cpp "#include \"base/Apertura.h\"|int misura()|{|    return 4@|}")
verifica(libera_altrove "mappa/Misura.cpp defines misura(), declared in base/Apertura.h")
