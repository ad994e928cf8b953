#include "src/data/RigheDifferite.h"

#include <algorithm>

#include "components/db/Connection.h"
#include "src/data/CampiOpzionali.h"

namespace compensato {
namespace {

// Rows per INSERT: few statements, and far from the engines' limits on the
// values one statement may carry (some 30 columns a row).
constexpr size_t kRighePerIstruzione = 250;

}  // namespace

size_t RigheDifferite::Colonna(db::DbExecutor& db, const std::string& conn, const std::string& campo) {
  if (const auto it = perNome_.find(campo); it != perNome_.end()) return it->second;
  colonne_.push_back(db.ColumnInfo(conn, tabella_, campo));
  return perNome_.emplace(campo, colonne_.size() - 1).first->second;
}

void RigheDifferite::Nuova(std::string origine) {
  corrente_.origine = std::move(origine);
  corrente_.campi.clear();
}

void RigheDifferite::Imposta(db::DbExecutor& db, const std::string& conn, const std::string& campo,
                             const util::Value& valore) {
  const size_t colonna = Colonna(db, conn, campo);
  util::Value v = db::ToColumnValue(colonne_[colonna], valore);
  for (auto& [c, attuale] : corrente_.campi)
    if (c == colonna) {
      attuale = std::move(v);
      return;
    }
  corrente_.campi.emplace_back(colonna, std::move(v));
}

void RigheDifferite::ImpostaData(db::DbExecutor& db, const std::string& conn, const std::string& campo,
                                 const util::Value& valore) {
  Imposta(db, conn, campo, DataOpzionale(valore));
}

void RigheDifferite::ImpostaNumero(db::DbExecutor& db, const std::string& conn, const std::string& campo,
                                   const util::Value& valore) {
  Imposta(db, conn, campo, NumeroOpzionale(valore));
}

void RigheDifferite::Aggiungi() {
  righe_.push_back(std::move(corrente_));
  corrente_ = Riga();
}

void RigheDifferite::Inserisci(db::DbExecutor& db, const std::string& conn, const Riga* const* righe,
                               size_t quante) const {
  std::vector<std::string> nomi;
  for (const auto& c : righe[0]->campi) nomi.push_back(colonne_[c.first].name);
  std::vector<util::Value> valori;
  valori.reserve(nomi.size() * quante);
  for (size_t r = 0; r < quante; ++r)
    for (const auto& c : righe[r]->campi) valori.push_back(c.second);
  db.InsertRows(conn, tabella_, nomi, valori);
}

void RigheDifferite::Scrivi(db::DbExecutor& db, const std::string& conn, std::string& origineRifiutata) {
  const std::vector<Riga> righe = std::move(righe_);
  righe_.clear();
  // One INSERT takes consecutive rows that set the same columns in the same
  // order, as rows built by the same code do.
  auto stesseColonne = [](const Riga& a, const Riga& b) {
    return a.campi.size() == b.campi.size() &&
           std::equal(a.campi.begin(), a.campi.end(), b.campi.begin(),
                      [](const auto& x, const auto& y) { return x.first == y.first; });
  };
  std::vector<const Riga*> parte;
  for (size_t i = 0; i < righe.size();) {
    parte.clear();
    for (size_t j = i; j < righe.size() && parte.size() < kRighePerIstruzione && stesseColonne(righe[i], righe[j]); ++j)
      parte.push_back(&righe[j]);
    i += parte.size();
    // Inside a savepoint, so that a refused statement leaves the
    // transaction usable for finding which row it was.
    db.BeginTrans(conn);
    try {
      Inserisci(db, conn, parte.data(), parte.size());
      db.CommitTrans(conn);
      continue;
    } catch (const std::exception&) {
      db.Rollback(conn);
    }
    for (const Riga* r : parte) {
      try {
        Inserisci(db, conn, &r, 1);
      } catch (const std::exception&) {
        origineRifiutata = r->origine;
        throw;
      }
    }
  }
}

void RigheDifferite::Scarta() {
  righe_.clear();
  corrente_ = Riga();
}

}  // namespace compensato
