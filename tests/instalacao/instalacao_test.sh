#!/usr/bin/env bash
# Installs the project into a scratch root with `cmake --install` and DESTDIR, and builds
# its Debian package and unpacks it into another; from each root the commands answer
# --help and every manual page renders without a warning. From the package's root the
# demo store is built and a quote printed, so that a stripped program and the installed
# schema are known to work together. Nothing is installed into the real system.
# With --sem-pacote (sanitizer builds: dpkg-shlibdeps takes a minute over their
# programs, and nobody ships them) the demo runs from the cmake --install root instead.
#
# instalacao_test.sh BUILD CMAKE CPACK VERSAO [--sem-pacote] --comandos CMD... --paginas CMD...
set -uo pipefail

build="$1" cmake="$2" cpack="$3" versao="$4"
shift 4
comandos=() paginas=() lista="" pacote=1
for a in "$@"; do
  case "$a" in
    --sem-pacote) pacote=0 ;;
    --comandos) lista=comandos ;;
    --paginas) lista=paginas ;;
    *) [ "$lista" = comandos ] && comandos+=("$a") || paginas+=("$a") ;;
  esac
done

raiz="$(mktemp -d)"
trap 'rm -rf -- "$raiz"' EXIT
export HOME="$raiz/casa" LC_ALL=C.UTF-8 ZARVO_INTERFACE=console
unset ZARVO_PASTA_WINDOWS XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"

falhas=0
falha() {
  echo "FALHA: $*" >&2
  falhas=$((falhas + 1))
}

# The page as man shows it (plain text, since the output is no terminal; "w" asks groff
# for every kind of warning), with the typographic hyphens and minus signs groff may
# emit for "-" and "\-" brought back to the one a user types.
pagina_renderizada() {
  MANWIDTH=100 man --warnings=w -l "$1" 2>"$raiz/avisos" | sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g'
}

# Checks one installed tree: PREFIXO is its usr or usr/local folder.
verificar_arvore() {
  local nome="$1" prefixo="$2" comando pagina saida opcao texto
  for comando in "${comandos[@]}"; do
    if [ ! -x "$prefixo/bin/$comando" ]; then
      falha "$nome: falta bin/$comando"
      continue
    fi
    saida="$("$prefixo/bin/$comando" --help 2>&1)" || falha "$nome: $comando --help saiu com $?"
    case "$saida" in
      "Uso: $comando"*) ;;
      *) falha "$nome: $comando --help começa com: $(head -n1 <<<"$saida")" ;;
    esac
  done
  [ -f "$prefixo/share/doc/zarvo-imprime/copyright" ] &&
    grep -q "^License: MIT" "$prefixo/share/doc/zarvo-imprime/copyright" ||
    falha "$nome: falta share/doc/zarvo-imprime/copyright com a licença"
  for modulo in zarvo-desenho zarvo-odbc; do
    [ -f "$prefixo/lib/zarvo-imprime/lib$modulo.so" ] || falha "$nome: falta lib/zarvo-imprime/lib$modulo.so"
  done
  saida="$("$prefixo/bin/imprime-orcamento" --help | head -n1)"
  [ "$saida" = "Uso: imprime-orcamento 'CAMINHO;ORCAMENTO;IMPRESSORA;[REIMPRESSAO;]'" ] ||
    falha "$nome: primeira linha do --help de imprime-orcamento: $saida"

  for pagina in "${paginas[@]}"; do
    local arquivo="$prefixo/share/man/man1/$pagina.1.gz"
    if [ ! -f "$arquivo" ]; then
      falha "$nome: falta share/man/man1/$pagina.1.gz"
      continue
    fi
    texto="$(pagina_renderizada "$arquivo")"
    [ ! -s "$raiz/avisos" ] || falha "$nome: $pagina(1) tem avisos: $(cat "$raiz/avisos")"
    grep -q "^NOME" <<<"$texto" && grep -q "^ *$pagina - " <<<"$texto" ||
      falha "$nome: $pagina(1) sem a seção NOME com o nome do comando"
    # Every option the program's --help names heads a paragraph of its page: an option
    # only shown in an example is not explained.
    local termos
    termos="$(grep -E '^ {7}-' <<<"$texto")"
    for opcao in $("$prefixo/bin/$pagina" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
      grep -Eq -- "(^|[ ,[])$opcao([] ,]|$)" <<<"$termos" || falha "$nome: $pagina(1) não explica $opcao"
    done
  done
}

# 1. cmake --install into a scratch root.
if DESTDIR="$raiz/destdir" "$cmake" --install "$build" --prefix /usr/local >"$raiz/install.log" 2>&1; then
  verificar_arvore "cmake --install" "$raiz/destdir/usr/local"
  [ -f "$raiz/destdir/usr/local/share/zarvo-imprime/exemplos/esquema.sql" ] ||
    falha "cmake --install: falta share/zarvo-imprime/exemplos/esquema.sql"
else
  falha "cmake --install: $(cat "$raiz/install.log")"
fi

# 2. The Debian package, made in a scratch folder so that the build folder keeps none.
verificar_pacote() {
  local debs deb info depends nomes esperados esperado
  if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$raiz/pacote" >"$raiz/cpack.log" 2>&1; then
    falha "cpack -G DEB: $(cat "$raiz/cpack.log")"
    exit 1
  fi
  debs=("$raiz"/pacote/zarvo-imprime_"$versao"_*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    falha "cpack não fez zarvo-imprime_${versao}_*.deb: $(ls "$raiz/pacote")"
    exit 1
  fi
  deb="${debs[0]}"

  info="$(dpkg-deb --info "$deb")"
  grep -q "^ Package: zarvo-imprime$" <<<"$info" || falha "dpkg-deb --info: Package não é zarvo-imprime"
  grep -q "^ Version: $versao$" <<<"$info" || falha "dpkg-deb --info: Version não é $versao"
  grep -q "^ Maintainer: ." <<<"$info" || falha "dpkg-deb --info: sem Maintainer"
  # The description names every command the package installs.
  for esperado in "${comandos[@]}"; do
    grep -q -- "$esperado" <<<"$(sed -n '/^ Description:/,$p' <<<"$info")" ||
      falha "dpkg-deb --info: a descrição não fala de $esperado"
  done
  depends="$(grep "^ Depends: " <<<"$info")"
  # One package name a line, versions left out.
  nomes="$(sed 's/^ Depends: //; s/ *([^)]*)//g' <<<"$depends" | tr ',|' '\n\n' | tr -d ' ')"
  # What the programs link, by Debian package name; GTK only when the build found it.
  esperados=(libc6 libstdc++6 libsqlite3-0 libodbc2 libcups2 libcairo2 fonts-dejavu-core)
  if objdump -p "$build/imprime-orcamento" | grep -q "NEEDED.*libgtk-3"; then
    esperados+=(libgtk-3-0)
  fi
  for esperado in "${esperados[@]}"; do
    grep -Fqx "$esperado" <<<"$nomes" || falha "Depends sem $esperado: $depends"
  done
  # Names of packages only: no file, no build-time package.
  if grep -Eqv '^[a-z0-9][a-z0-9.+-]+$' <<<"$nomes" || grep -q -- '-dev$' <<<"$nomes"; then
    falha "Depends com algo que não é um pacote de execução: $depends"
  fi

  dpkg-deb -x "$deb" "$raiz/deb"
  verificar_arvore "pacote" "$raiz/deb/usr"
  if [ -d "$raiz/deb/usr/local" ]; then
    falha "o pacote põe arquivos em /usr/local"
  fi
}

arvore="$raiz/destdir/usr/local"
if [ "$pacote" -eq 1 ]; then
  verificar_pacote
  arvore="$raiz/deb/usr"
fi

# 3. The demo store from the installed files, printed by the installed program.
bin="$arvore/bin" exemplos="$arvore/share/zarvo-imprime/exemplos" loja="$raiz/loja"
mkdir -p "$loja/estacao"
if "$bin/zarvo-base-sql" --criar "$loja/ZARVO.MDB" "$exemplos/esquema.sql" "$exemplos/loja-demo.sql" \
  >"$raiz/base.log" 2>&1; then
  printf '[Imprime Bobina]\r\nImpressora1=arquivo:%s\r\n' "$loja/recibo.prn" >"$loja/estacao/ZARVO.INI"
  cp "$exemplos/MENSAGEMPDO.TXT" "$loja/"
  (cd "$loja" && ZARVO_PASTA_WINDOWS="$loja/estacao" ZARVO_AGORA="13/12/2026 10:00:00" \
    "$bin/imprime-orcamento" "$loja/ZARVO.MDB;1001;1;") >"$raiz/recibo.log" 2>&1
  status=$?
  [ "$status" -eq 0 ] || falha "imprime-orcamento instalado saiu com $status: $(cat "$raiz/recibo.log")"
  # The demo's quote 1001 ends with this total (exemplos/README.md).
  grep -aq "1.378,76" "$loja/recibo.prn" 2>/dev/null || falha "o recibo da loja de demonstração não tem o total 1.378,76"
  # The installed command finds its modules: the preview printer draws the same quote.
  printf '[Imprime Bobina]\r\nImpressora1=visualizar:%s\r\n' "$loja/recibo.png" >"$loja/estacao/ZARVO.INI"
  (cd "$loja" && ZARVO_PASTA_WINDOWS="$loja/estacao" ZARVO_AGORA="13/12/2026 10:00:00" \
    "$bin/imprime-orcamento" "$loja/ZARVO.MDB;1001;1;") >"$raiz/previa.log" 2>&1 ||
    falha "imprime-orcamento instalado não desenhou o recibo: $(cat "$raiz/previa.log")"
  [ -s "$loja/recibo.png" ] || falha "imprime-orcamento instalado não fez $loja/recibo.png"
else
  falha "zarvo-base-sql instalado não montou a loja de demonstração: $(cat "$raiz/base.log")"
fi

if [ "$falhas" -ne 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
[ "$pacote" -eq 1 ] && conferidos="instalação e pacote" || conferidos="instalação"
echo "$conferidos conferidos: ${comandos[*]}"
