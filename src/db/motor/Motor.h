// The database engine in one include: DAO-style objects over SQLite with Jet SQL.
#pragma once

#include "db/motor/Database.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/QueryDef.h"
#include "db/motor/Tipos.h"
#include "db/motor/catalogo/Catalogo.h"
#include "db/motor/recordset/Recordset.h"
#include "db/motor/servidor/Servidor.h"
