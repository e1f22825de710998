# What `cmake --install` puts on a machine: the commands in bin/, a manual page for each
# (gzip-compressed, as Debian keeps them), the store schema with the demo store, and the
# README. Included at the end of the top CMakeLists.txt, once every program exists.
include(GNUInstallDirs)

# Directories made by the install get the usual modes whatever the umask of whoever
# builds, so that the package's tree is the same on every machine.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ZARVO_COMANDOS "")
# importar-mdb joins the others whenever the tree has it.
foreach(comando imprime-orcamento imprime-bobina zarvo-config zarvo-base-sql importar-mdb)
  if(TARGET ${comando})
    list(APPEND ZARVO_COMANDOS ${comando})
  endif()
endforeach()
install(TARGETS ${ZARVO_COMANDOS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules, where the commands look for them: lib/zarvo-imprime/ beside bin/.
install(TARGETS ${ZARVO_MODULOS} LIBRARY DESTINATION lib/zarvo-imprime)

# The pages are written by hand in man/; the build compresses them without a name or a
# time stamp inside, so that the same page always gives the same bytes.
find_program(ZARVO_GZIP gzip REQUIRED)
set(ZARVO_PAGINAS_MANUAL "")
set(_paginas_gz "")
foreach(comando ${ZARVO_COMANDOS})
  set(fonte ${CMAKE_CURRENT_SOURCE_DIR}/man/${comando}.1)
  if(NOT EXISTS ${fonte})
    message(WARNING "${comando} não tem página de manual: escreva man/${comando}.1")
    continue()
  endif()
  set(copia ${CMAKE_BINARY_DIR}/man/${comando}.1)
  add_custom_command(OUTPUT ${copia}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${fonte} ${copia}
                     COMMAND ${ZARVO_GZIP} -9nf ${copia}
                     DEPENDS ${fonte}
                     COMMENT "Compactando a página de manual ${comando}(1)")
  list(APPEND ZARVO_PAGINAS_MANUAL ${comando})
  list(APPEND _paginas_gz ${copia}.gz)
endforeach()
add_custom_target(paginas_manual ALL DEPENDS ${_paginas_gz})
install(FILES ${_paginas_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The schema lets a technician bring a store's database up to date with zarvo-base-sql;
# the demo store is built from the same folder.
install(FILES exemplos/esquema.sql exemplos/loja-demo.sql exemplos/MENSAGEMPDO.TXT exemplos/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zarvo-imprime/exemplos)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarvo-imprime)
# The licence, in the machine-readable form Debian keeps beside every package's docs.
install(FILES cmake/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarvo-imprime)

include(cmake/Pacote.cmake)

# Installs into a scratch root and builds the package there; the test needs the
# programs and pages built, as every test needs its programs.
if(ZARVO_TESTES)
  # A sanitizer build's programs are never shipped, and dpkg-shlibdeps takes a minute
  # over them: there the test checks cmake --install alone.
  set(_pacote "")
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(_pacote --sem-pacote)
  endif()
  add_test(NAME instalacao
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/instalacao/instalacao_test.sh
                   ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND} ${PROJECT_VERSION}
                   ${_pacote} --comandos ${ZARVO_COMANDOS} --paginas ${ZARVO_PAGINAS_MANUAL})
  set_tests_properties(instalacao PROPERTIES LABELS instalacao TIMEOUT 300)
endif()
