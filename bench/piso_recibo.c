/* The floor of a receipt: a small C program that reads, through the SQLite C API and in
 * one read transaction, the rows a print job of one quote reads (the store, the quote's
 * header and its items joined with their products, the customer, employee, payment form
 * and category, the settings row, the store-wide switches, and per item its product,
 * colour and a kit's components), then writes the given receipt bytes to a file. What a
 * whole process cannot do with less. With PDO, the quote's tables are read from that
 * file, attached, as a store with an auxiliary database keeps them.
 *
 * Without --uma-transacao each statement runs in a transaction of its own, as a naive
 * program's do (the floor of the whole-process benchmark, kept as it was measured
 * before); with it, every read shares one transaction, taken before the schema is read.
 *
 * piso_recibo [--uma-transacao] BASE LINK RECIBO SAIDA [PDO]: 0 done, 1 a failure (with a
 * line on stderr). */
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static sqlite3* db;

static void falhar(const char* onde) {
  fprintf(stderr, "piso_recibo: %s: %s\n", onde, db ? sqlite3_errmsg(db) : "?");
  exit(1);
}

static sqlite3_stmt* preparar(const char* sql) {
  sqlite3_stmt* st = NULL;
  if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) falhar(sql);
  return st;
}

/* Steps to the next row reading every column; 0 at the end. */
static int proxima(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return 0;
  if (rc != SQLITE_ROW) falhar("step");
  for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_INTEGER: (void)sqlite3_column_int64(st, c); break;
      case SQLITE_FLOAT: (void)sqlite3_column_double(st, c); break;
      case SQLITE_TEXT: (void)sqlite3_column_text(st, c); break;
      case SQLITE_BLOB: (void)sqlite3_column_blob(st, c); break;
      default: break;
    }
  }
  return 1;
}

static void todas(sqlite3_stmt* st) {
  while (proxima(st)) {
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

struct item {
  char codigo[64];
  char cor[32];
};

int main(int argc, char** argv) {
  const int umaTransacao = argc > 1 && strcmp(argv[1], "--uma-transacao") == 0;
  if (umaTransacao) {
    --argc;
    ++argv;
  }
  if (argc != 5 && argc != 6) {
    fprintf(stderr, "uso: piso_recibo [--uma-transacao] BASE LINK RECIBO SAIDA [PDO]\n");
    return 2;
  }
  const long long link = atoll(argv[2]);
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) falhar("open");
  const char* nota = "main";
  if (argc == 6) {
    sqlite3_stmt* anexar = preparar("ATTACH DATABASE ?1 AS pdo");
    sqlite3_bind_text(anexar, 1, argv[5], -1, SQLITE_STATIC);
    if (sqlite3_step(anexar) != SQLITE_DONE) falhar("attach");
    sqlite3_finalize(anexar);
    nota = "pdo";
  }
  /* The read transaction is taken before anything is compiled, so that SQLite reads the
   * schema in it rather than in a transaction of its own. */
  if (umaTransacao && sqlite3_exec(db, "BEGIN; PRAGMA schema_version", NULL, NULL, NULL) != SQLITE_OK)
    falhar("begin");
  char sql[512];

  sqlite3_stmt* st = preparar("SELECT * FROM TABELA_EMPRESA");
  todas(st);
  sqlite3_finalize(st);

  snprintf(sql, sizeof sql, "SELECT * FROM %s.TABELA_NOTA1 WHERE LINK = ?1", nota);
  st = preparar(sql);
  sqlite3_bind_int64(st, 1, link);
  if (!proxima(st)) falhar("sem cabeçalho");
  const long long cliente = sqlite3_column_int64(st, 4), funcionario = sqlite3_column_int64(st, 5),
                  forma = sqlite3_column_int64(st, 6);
  sqlite3_finalize(st);

  size_t quantos = 0, capacidade = 64;
  struct item* itens = malloc(capacidade * sizeof *itens);
  snprintf(sql, sizeof sql,
           "SELECT QUANTIDADE, VALOR, DESCONTO, DESCRICAO, N.CODIGO AS CODPRO, N.COR, N.TAMANHO, N.NUMERO_SERIE "
           "FROM %s.TABELA_NOTA2 AS N, main.TABELA_PRO AS P WHERE LINK = ?1 AND N.SITUACAO = 0 "
           "AND N.CODIGO = P.CODIGO ORDER BY ITEM",
           nota);
  st = preparar(sql);
  sqlite3_bind_int64(st, 1, link);
  while (proxima(st)) {
    if (quantos == capacidade) itens = realloc(itens, (capacidade *= 2) * sizeof *itens);
    const unsigned char* codigo = sqlite3_column_text(st, 4);
    const unsigned char* cor = sqlite3_column_text(st, 5);
    snprintf(itens[quantos].codigo, sizeof itens[quantos].codigo, "%s", codigo ? (const char*)codigo : "");
    snprintf(itens[quantos].cor, sizeof itens[quantos].cor, "%s", cor ? (const char*)cor : "");
    ++quantos;
  }
  sqlite3_finalize(st);

  st = preparar("SELECT * FROM TABELA_CLI WHERE CODIGO = ?1");
  sqlite3_bind_int64(st, 1, cliente);
  todas(st);
  sqlite3_finalize(st);
  st = preparar("SELECT * FROM TABELA_FUN WHERE CODIGO = ?1");
  sqlite3_bind_int64(st, 1, funcionario);
  todas(st);
  sqlite3_finalize(st);
  st = preparar("SELECT * FROM TABELA_PGTO WHERE CODIGO = ?1");
  sqlite3_bind_int64(st, 1, forma);
  todas(st);
  sqlite3_finalize(st);
  st = preparar("SELECT * FROM TABELA_CATEG WHERE CODIGO = 1");
  todas(st);
  sqlite3_finalize(st);
  st = preparar("SELECT * FROM TABELA_CONFIG");
  todas(st);
  sqlite3_finalize(st);
  st = preparar("SELECT Codigo, habilitado FROM Tabela_Habilita WHERE Funcionario = 0");
  todas(st);
  sqlite3_finalize(st);

  sqlite3_stmt* produto = preparar("SELECT * FROM TABELA_PRO WHERE CODIGO = ?1");
  sqlite3_stmt* cor = preparar("SELECT * FROM TABELA_COR WHERE CODIGO = ?1");
  sqlite3_stmt* partes = preparar("SELECT Codigo FROM TABELA_COMPOSICAO WHERE ORIGEM = ?1");
  for (size_t i = 0; i < quantos; ++i) {
    sqlite3_bind_text(produto, 1, itens[i].codigo, -1, SQLITE_STATIC);
    todas(produto);
    if (itens[i].cor[0]) {
      sqlite3_bind_text(cor, 1, itens[i].cor, -1, SQLITE_STATIC);
      todas(cor);
    }
    sqlite3_bind_text(partes, 1, itens[i].codigo, -1, SQLITE_STATIC);
    while (sqlite3_step(partes) == SQLITE_ROW) {
      const unsigned char* componente = sqlite3_column_text(partes, 0);
      sqlite3_bind_text(produto, 1, (const char*)componente, -1, SQLITE_TRANSIENT);
      todas(produto);
    }
    sqlite3_reset(partes);
  }
  sqlite3_finalize(produto);
  sqlite3_finalize(cor);
  sqlite3_finalize(partes);
  if (umaTransacao && sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK) falhar("commit");
  sqlite3_close(db);
  free(itens);

  /* The receipt's bytes, read whole and written in one go, as the job's file printer. */
  FILE* recibo = fopen(argv[3], "rb");
  if (!recibo) return 1;
  fseek(recibo, 0, SEEK_END);
  const long tamanho = ftell(recibo);
  fseek(recibo, 0, SEEK_SET);
  char* bytes = malloc((size_t)tamanho + 1);
  const size_t lidos = fread(bytes, 1, (size_t)tamanho, recibo);
  fclose(recibo);
  const int fd = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, bytes, lidos) != (ssize_t)lidos || fsync(fd) != 0 || close(fd) != 0) return 1;
  free(bytes);
  return 0;
}
