# Starts the executable copied alone into a fresh folder, as from a read-only
# installation, with "--cartella": the data folder is made with the first-access
# password store, and nothing is written beside the executable. A wrong command
# line stops with status 2 and writes nothing.
#   cmake -DPROGRAMMA=<executable> -DINIZIALE=<first-access store> -DCARTELLA=<scratch folder>
#         -P prova_opzione_cartella.cmake
file(REMOVE_RECURSE "${CARTELLA}")
file(MAKE_DIRECTORY "${CARTELLA}/programma")
file(COPY "${PROGRAMMA}" DESTINATION "${CARTELLA}/programma")
get_filename_component(nome "${PROGRAMMA}" NAME)
set(eseguibile "${CARTELLA}/programma/${nome}")

function(contenuto cartella atteso)
  file(GLOB_RECURSE visti LIST_DIRECTORIES true RELATIVE "${cartella}" "${cartella}/*")
  list(SORT visti)
  if(NOT visti STREQUAL atteso)
    message(FATAL_ERROR "${cartella} holds [${visti}], expected [${atteso}]")
  endif()
endfunction()

# The program waits at its login window: it is stopped after a few seconds,
# long after the folder is prepared (that happens before any window is made).
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        "${eseguibile}" --cartella "${CARTELLA}/casa/Vestaluria Pro"
                TIMEOUT 8 RESULT_VARIABLE esito OUTPUT_QUIET ERROR_QUIET)
file(SHA256 "${CARTELLA}/casa/Vestaluria Pro/unins000.dll" archivio)
file(SHA256 "${INIZIALE}" iniziale)
if(NOT archivio STREQUAL iniziale)
  message(FATAL_ERROR "the data folder's password store is not the first-access one (${esito})")
endif()
contenuto("${CARTELLA}/programma" "${nome}")

foreach(sbagliati "--cartella" "--cartella=" "Vedute.dbc" "--cartelle;${CARTELLA}/altrove")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${eseguibile}" ${sbagliati}
                  WORKING_DIRECTORY "${CARTELLA}" TIMEOUT 8 RESULT_VARIABLE esito OUTPUT_QUIET ERROR_VARIABLE errore)
  if(NOT esito EQUAL 2 OR NOT errore MATCHES "Uso: VestaluriaPro")
    message(FATAL_ERROR "'${sbagliati}' gave ${esito}: ${errore}")
  endif()
endforeach()
contenuto("${CARTELLA}" "casa;casa/Vestaluria Pro;casa/Vestaluria Pro/unins000.dll;programma;programma/${nome}")
file(REMOVE_RECURSE "${CARTELLA}")
