# The Debian package zarvo-imprime, made by `cpack -G DEB` in the build folder (or by
# scripts/pacote): what `cmake --install` installs, under /usr, with its dependencies
# taken by dpkg-shlibdeps from the libraries the programs really link.
set(ZARVO_PACOTE_MANTENEDOR "Equipe Zarvo <suporte@zarvo.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvo-imprime)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zarvo)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "impressão de orçamentos e documentos de bobina das lojas Zarvo")
set(CPACK_PACKAGE_DESCRIPTION
    "imprime-orcamento imprime um orçamento da base de dados da loja como um trabalho
ESC/P bruto de 130 colunas numa impressora matricial, pelo CUPS ou num arquivo.
imprime-bobina imprime os documentos da impressora de bobina (vale, canhoto,
confissão de dívida, parcelamento); zarvo-config mostra e altera as configurações
da estação e da loja e mostra o estado das impressoras; zarvo-base-sql executa
scripts Jet SQL numa base da loja; importar-mdb converte a base do Access de uma
loja que vem do Windows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZARVO_PACOTE_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The page printer asks fontconfig for a monospace face, which no library the programs
# link brings; DejaVu Sans Mono is the one its columns are measured with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# CUPS queues need a CUPS server, here or on the network; file printers need none.
# SQL Server stores are reached through FreeTDS.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, tdsodbc")

# `package_source` takes the tree without the build folders and the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
