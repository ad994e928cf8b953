#include "src/worklist/QueryLista.h"

#include "components/util/SqlLiteral.h"

namespace compensato {
namespace {

// The installments whose amount counts as positive in the worklist.
std::string ImportoPositivo(const std::string& t) {
  return "(" + t + ".Tipo = '3' AND " + t + ".EntrataUscita = 'E') OR (" + t + ".Tipo = '2' " + " AND " + t +
         ".EntrataUscita = 'U')";
}

// The amount as the worklist shows it: negative for a credit note.
std::string ImportoSegno(const std::string& t) {
  return "IIF(" + ImportoPositivo(t) + "," + t + ".ImportoScad,-" + t + ".ImportoScad)";
}

}  // namespace

std::string DoveListaScadenze(const std::string& t, const std::string& utente) {
  return " FROM ((" + t + " LEFT JOIN PagTipi" + " ON PagTipi.PagTipo = " + t + ".PagTipo)" + " INNER JOIN PianoConti" +
         " ON " + t + ".ContoScad = PianoConti.Conto" + " AND " + t + ".MastroScad = PianoConti.Mastro" + " AND " + t +
         ".GruppoScad = PianoConti.Gruppo)" + " WHERE " + t + ".Utente = " + util::SqlLiteral(utente, 8);
}

std::string OrigineListaScadenze(const std::string& t, const std::string& utente, int ordinamento) {
  std::string sql = DoveListaScadenze(t, utente);
  if (ordinamento == 1)
    sql += " ORDER BY PianoConti.Descrizione," + t + ".DataDoc" + "," + t + ".Prefisso," + t + ".NumDoc," + t + ".Rata";
  else if (ordinamento == 2)
    sql += " ORDER BY " + t + ".GruppoScad," + t + ".MastroScad" + "," + t + ".ContoScad," + t + ".DataDoc," + t +
           ".Prefisso" + "," + t + ".NumDoc," + t + ".Rata";
  else
    sql += " ORDER BY " + t + ".DataDoc," + t + ".Prefisso" + "," + t + ".NumDoc," + t + ".Rata," + t + ".GruppoScad" +
           "," + t + ".MastroScad," + t + ".ContoScad";
  return sql;
}

std::string QueryPresaAutomatica(const std::string& t, const std::string& utente, int ordinamento) {
  return "SELECT " + t + ".Anno," + t + ".NumProg," + ImportoSegno(t) + " AS ImportoScad" +
         OrigineListaScadenze(t, utente, ordinamento);
}

std::string QueryTotaliPresa(const std::string& t, const std::string& utente) {
  const std::string segno = ImportoSegno(t);
  return "SELECT COUNT(*) AS Righe, SUM(IIF(" + segno + " > 0, " + segno + ", 0)) AS Positivi" +
         DoveListaScadenze(t, utente);
}

std::string QueryListaScadenze(const std::string& t, const std::string& utente, int ordinamento) {
  std::string sql = "SELECT ";
  sql += t + ".Prefisso";
  sql += "," + t + ".NumDoc";
  sql += "," + t + ".DataDoc";
  sql += ",PianoConti.Descrizione";
  sql += "," + t + ".GruppoScad & '-' & " + t + ".MastroScad & '-' & " + t + ".ContoScad & ' ' AS Conto";
  sql += "," + t + ".DataScad";
  sql += "," + t + ".PagTipo";
  sql += "," + ImportoSegno(t) + " AS ImportoScad";
  sql += "," + t + ".ImpPagInc";
  sql += ",IIF(" + t + ".ImpPagInc = 0 ,null" + ",(" + ImportoSegno(t) + " - " + t + ".ImpPagInc)) AS Pagato";
  sql += "," + t + ".StatoScad";
  sql += "," + t + ".Anno";
  sql += "," + t + ".NumProg";
  sql += "," + t + ".EntrataUscita";
  sql += "," + t + ".Tipo";
  sql += "," + t + ".GruppoScad ";
  sql += "," + t + ".MastroScad";
  sql += "," + t + ".ContoScad";
  sql += "," + t + ".ImportoScad";
  sql += "," + t + ".PreProt";
  sql += "," + t + ".NumProt";
  sql += "," + t + ".DataProt";
  return sql + OrigineListaScadenze(t, utente, ordinamento);
}

}  // namespace compensato
