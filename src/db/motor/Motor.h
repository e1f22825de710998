// The database engine in one include: DAO-style objects over SQLite with Jet SQL.
#pragma once

#include "db/motor/Catalogo.h"
#include "db/motor/Database.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/QueryDef.h"
#include "db/motor/Recordset.h"
#include "db/motor/Servidor.h"
#include "db/motor/Tipos.h"
