# Installs the application folder twice into a fresh folder and checks what it
# holds, and that the second install keeps the user's files and password store.
#   cmake -DBUILD=<build folder> -DCARTELLA=<scratch folder> -P prova_installazione.cmake
file(REMOVE_RECURSE "${CARTELLA}")

function(installa)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${CARTELLA}"
                  RESULT_VARIABLE esito OUTPUT_QUIET)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "install failed: ${esito}")
  endif()
endfunction()


installa()
# The program, its manual and the password store; none of the Debian package's files.
file(GLOB_RECURSE installati LIST_DIRECTORIES true RELATIVE "${CARTELLA}" "${CARTELLA}/*")
list(SORT installati)
if(NOT installati STREQUAL "Guida.pdf;VestaluriaPro;unins000.dll")
  message(FATAL_ERROR "the application folder holds [${installati}]")
endif()
file(SHA256 "${CARTELLA}/unins000.dll" archivio)
file(SHA256 "${BUILD}/deposito_password_iniziale.ini" iniziale)
if(NOT archivio STREQUAL iniziale)
  message(FATAL_ERROR "the installed password store is not the first-access one")
endif()
function(manuale_aggiornato)
  if(NOT EXISTS "${CARTELLA}/Guida.pdf")
    message(FATAL_ERROR "the application folder lacks the user manual")
  endif()
  file(SHA256 "${CARTELLA}/Guida.pdf" installato)
  file(SHA256 "${BUILD}/Guida.pdf" generato)
  if(NOT installato STREQUAL generato)
    message(FATAL_ERROR "the installed user manual is not the one built")
  endif()
endfunction()
manuale_aggiornato()

# The user's data, and a password that the user changed.
file(WRITE "${CARTELLA}/unins000.dll" "[Accesso]\r\nValore=00\r\n")
file(WRITE "${CARTELLA}/Vedute.dbc" "record")
file(WRITE "${CARTELLA}/Foto_Cartoline/Vedute_Foto_A_1.jpg" "foto")
file(WRITE "${CARTELLA}/Documenti_Allegati/lettera.pdf" "allegato")
file(WRITE "${CARTELLA}/Archivio_Cartoline.xls" "export")
# The manual ships with the program: an outdated one is replaced.
file(WRITE "${CARTELLA}/Guida.pdf" "manuale di una versione precedente")

installa()
function(invariato nome atteso)
  # Compared by hash: reading a file into a variable would drop its carriage returns.
  file(SHA256 "${CARTELLA}/${nome}" visto)
  string(SHA256 atteso "${atteso}")
  if(NOT visto STREQUAL atteso)
    message(FATAL_ERROR "re-install changed ${nome}")
  endif()
endfunction()
invariato(unins000.dll "[Accesso]\r\nValore=00\r\n")
invariato(Vedute.dbc "record")
invariato(Foto_Cartoline/Vedute_Foto_A_1.jpg "foto")
invariato(Documenti_Allegati/lettera.pdf "allegato")
invariato(Archivio_Cartoline.xls "export")
manuale_aggiornato()
file(REMOVE_RECURSE "${CARTELLA}")
