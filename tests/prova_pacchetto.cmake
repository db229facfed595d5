# Builds the Debian package with CPack into a scratch folder and checks what it
# holds: exactly the program, its launcher and the files of the desktop, none of
# the user's files; the dependencies found from the linked libraries; one version
# in the package, its changelog and its AppStream releases.
#   cmake -DBUILD=<build folder> -DVERSIONE=<project version>
#         -DCARTELLA=<scratch folder> -P prova_pacchetto.cmake
file(REMOVE_RECURSE "${CARTELLA}")
execute_process(COMMAND cpack -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${CARTELLA}"
                RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
file(GLOB pacchetti "${CARTELLA}/*.deb")
if(NOT esito EQUAL 0 OR NOT pacchetti MATCHES "/vestaluria-pro_${VERSIONE}_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "cpack gave ${esito} and [${pacchetti}]:\n${uscita}")
endif()

function(campo nome variabile)
  execute_process(COMMAND dpkg-deb -f "${pacchetti}" ${nome} OUTPUT_VARIABLE valore OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${variabile} "${valore}" PARENT_SCOPE)
endfunction()
campo(Package nome)
campo(Version versione)
campo(Depends dipendenze)
if(NOT nome STREQUAL "vestaluria-pro" OR NOT versione STREQUAL "${VERSIONE}")
  message(FATAL_ERROR "package ${nome} ${versione}, expected vestaluria-pro ${VERSIONE}")
endif()
# Found by dpkg-shlibdeps from the executable, never listed by hand.
foreach(libreria libc6 libqt6widgets6 libqt6charts6 libsane1 libisal2)
  if(NOT dipendenze MATCHES "(^|, )${libreria} ")
    message(FATAL_ERROR "Depends lacks ${libreria}: ${dipendenze}")
  endif()
endforeach()

set(contenuto "${CARTELLA}/contenuto")
execute_process(COMMAND dpkg-deb -x "${pacchetti}" "${contenuto}" RESULT_VARIABLE esito)
file(GLOB_RECURSE file_visti RELATIVE "${contenuto}" "${contenuto}/*")
list(SORT file_visti)
set(id it.studioardesia.VestaluriaPro)
set(file_attesi
  usr/bin/vestaluria-pro
  usr/lib/vestaluria-pro/Guida.pdf
  usr/lib/vestaluria-pro/VestaluriaPro
  usr/share/applications/${id}.desktop
  usr/share/doc/vestaluria-pro/changelog.gz
  usr/share/doc/vestaluria-pro/copyright
  usr/share/icons/hicolor/256x256/apps/${id}.png
  usr/share/icons/hicolor/scalable/apps/${id}.svg
  usr/share/man/man1/vestaluria-pro.1.gz
  usr/share/metainfo/${id}.metainfo.xml)
if(NOT file_visti STREQUAL file_attesi)
  message(FATAL_ERROR "the package holds\n  ${file_visti}\nexpected\n  ${file_attesi}")
endif()
foreach(programma usr/bin/vestaluria-pro usr/lib/vestaluria-pro/VestaluriaPro)
  execute_process(COMMAND test -x "${contenuto}/${programma}" RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "${programma} is not executable")
  endif()
endforeach()
file(READ "${contenuto}/usr/bin/vestaluria-pro" lanciatore)
if(NOT lanciatore MATCHES "exec /usr/lib/vestaluria-pro/VestaluriaPro --cartella \"[$]{HOME[^}]*}/VestaluriaPro\" \"[$]@\"")
  message(FATAL_ERROR "the launcher does not name the user's folder:\n${lanciatore}")
endif()

# One version everywhere: the newest changelog entry and the newest AppStream release.
execute_process(COMMAND gzip -dc "${contenuto}/usr/share/doc/vestaluria-pro/changelog.gz" OUTPUT_VARIABLE registro)
string(REGEX MATCH "^vestaluria-pro \\(([^)]+)\\)" _ "${registro}")
set(versione_registro "${CMAKE_MATCH_1}")
file(READ "${contenuto}/usr/share/metainfo/${id}.metainfo.xml" metadati)
string(REGEX MATCH "<release version=\"([^\"]+)\"" _ "${metadati}")
if(NOT versione_registro STREQUAL "${VERSIONE}" OR NOT CMAKE_MATCH_1 STREQUAL "${VERSIONE}")
  message(FATAL_ERROR "versions: project ${VERSIONE}, changelog ${versione_registro}, AppStream ${CMAKE_MATCH_1}")
endif()
file(REMOVE_RECURSE "${CARTELLA}")
