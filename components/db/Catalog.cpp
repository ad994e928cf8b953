#include "components/db/Catalog.h"

#include <algorithm>

namespace db {
namespace {

// Names of tables and columns are ASCII; folding them needs no locale (and a
// name is compared on every field read by name).
char Minuscola(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Minuscola(c);
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Minuscola(x) == Minuscola(y); });
}

size_t NomeHash::operator()(std::string_view s) const {
  size_t h = 14695981039346656037ull;  // FNV-1a over the lower-case bytes
  for (char c : s) {
    h ^= static_cast<unsigned char>(Minuscola(c));
    h *= 1099511628211ull;
  }
  return h;
}

const ColumnDescription* TableInfo::find(std::string_view column) const {
  for (const ColumnDescription& c : columns)
    if (SameName(c.name, column)) return &c;
  return nullptr;
}

const TableInfo* TableCatalog::table(std::string_view name) {
  const auto it = tables_.find(Lower(name));
  return it == tables_.end() ? nullptr : &it->second;
}

std::optional<std::string> TableCatalog::anyColumn(std::string_view name) {
  const auto it = columns_.find(Lower(name));
  if (it == columns_.end()) return std::nullopt;
  return it->second;
}

void TableCatalog::set(std::vector<TableInfo> tables) {
  clear();
  for (TableInfo& t : tables) {
    for (const ColumnDescription& c : t.columns) columns_.emplace(Lower(c.name), c.name);
    const std::string key = Lower(t.name);
    tables_.emplace(key, std::move(t));
  }
  loaded_ = true;
}

void TableCatalog::clear() {
  tables_.clear();
  columns_.clear();
  loaded_ = false;
}

}  // namespace db
