/*
 * Saves a table as one little-endian binary file and reads it back with its sizes and checksums
 * verified. Saving writes a header, the column definitions, then a null bitmap and the cells
 * column by column through CheckedWriter, whose running CRC-32 is stored behind them; optional
 * extra sections follow with their own checksums. Loading goes in the same order, compares the
 * declared sizes with the file's before allocating cells, and builds the Table after the checksum
 * has matched. ReadFdtExtras reaches the extras from the file's end without reading the table, and
 * a save given no extras uses it to carry model lines over.
 */
#include "table/fdt_file.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "table/bulk_memory.h"
#include "table/file_access.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the .fdt layout is little-endian and written by memory copy");

constexpr char kMagic[8] = {'O', 'N', 'D', 'R', 'E', 'L', 'T', 'B'};
constexpr std::uint32_t kVersion = 1;
// Magic, version, flags, column count and record count: 32 bytes.
constexpr std::uint64_t kHeaderBytes = 8 + 4 + 4 + 8 + 8;
// Kind, text length, total text bytes and name length, 17 bytes in all; the name itself follows.
constexpr std::uint64_t kColumnFixedBytes = 1 + 4 + 8 + 4;
constexpr std::uint32_t kMaxNameBytes = 65535;
// 65536 records, so a chunk of doubles takes 512 KB.
constexpr std::size_t kChunkRecords = 1 << 16;
// The extra sections after the table end with their total size and this mark, so
// that they are found from the file's end.
constexpr char kExtrasMark[8] = {'O', 'N', 'D', 'R', 'E', 'L', 'X', 'S'};
// The total and the mark.
constexpr std::uint64_t kExtrasEndBytes = 8 + 8;
// Tag, payload length and CRC, that is, a section with an empty payload.
constexpr std::uint64_t kSectionFixedBytes = 4 + 8 + 4;
// Both readers turn down a larger tail before allocating memory for it.
constexpr std::uint64_t kMaxExtrasBytes = 16u << 20;
constexpr char kModelTag[4] = {'M', 'O', 'D', 'L'};

std::uint32_t Crc(std::uint32_t crc, const void* data, std::size_t size) {
  const auto* p = static_cast<const Bytef*>(data);
  while (size > 0) {
    // zlib takes the length as a 32-bit uInt, so a larger block is fed in pieces of at most 1 GiB.
    // With size 0 the loop does not run, which matters: an empty vector may give a null pointer,
    // and crc32 answers null with its start value, losing the running sum.
    const auto piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = static_cast<std::uint32_t>(::crc32(crc, p, piece));
    p += piece;
    size -= piece;
  }
  return crc;
}

std::uint64_t BitmapBytes(std::uint64_t records) {
  // 9 records need 1 + 1 = 2 bytes. Written as (records + 7) / 8 it could wrap for a huge count
  // declared by a damaged file.
  return records / 8 + (records % 8 != 0);
}

// Writes through the atomic writer while keeping the running CRC.
class CheckedWriter {
 public:
  explicit CheckedWriter(AtomicFileWriter& out) : out_(out) {}
  void Bytes(const void* data, std::size_t size) {
    crc_ = Crc(crc_, data, size);
    out_.Write(data, size);
  }
  // Stores the bytes of v as they lie in memory, so T fixes the field's width in the file. Callers
  // name T explicitly; a deduced type could change the layout.
  template <typename T>
  void Value(T v) {
    Bytes(&v, sizeof v);
  }
  std::uint32_t CrcValue() const { return crc_; }

 private:
  AtomicFileWriter& out_;
  std::uint32_t crc_ = static_cast<std::uint32_t>(::crc32(0, nullptr, 0));
};

// Reads the file while keeping the running CRC; the caller has already checked
// every size against the file's, so a short read means the file changed under us.
class CheckedReader {
 public:
  explicit CheckedReader(FileReader& in) : in_(in) {}
  void Bytes(void* data, std::size_t size) {
    in_.Read(data, size);
    crc_ = Crc(crc_, data, size);
  }
  template <typename T>
  T Value() {
    T v{};
    Bytes(&v, sizeof v);
    return v;
  }
  // Counts what lies ahead including the table's CRC and the extras, which is why callers subtract
  // 4.
  std::uint64_t Remaining() const { return in_.Size() - in_.Position(); }
  std::uint32_t CrcValue() const { return crc_; }

 private:
  FileReader& in_;
  std::uint32_t crc_ = static_cast<std::uint32_t>(::crc32(0, nullptr, 0));
};

// One column's definition as read from the file, kept until its cells are loaded. For columns that
// are not text, both text fields must be 0.
struct ColumnDef {
  ColumnKind kind = ColumnKind::Numeric;
  std::uint32_t textLength = 0;
  std::uint64_t textBytes = 0;
  std::string name;
};

std::string ColumnLabel(std::size_t c, const std::string& name) {
  return "coluna " + std::to_string(c + 1) + " (\"" + name + "\")";
}

// a + b and a * b, or nullopt-like failure through the flag.
bool AddOver(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
  // True means the result did not fit; out then holds a wrapped value that must not be used.
  return __builtin_add_overflow(a, b, &out);
}
bool MulOver(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
  return __builtin_mul_overflow(a, b, &out);
}

void WriteNumbers(CheckedWriter& w, const Table& t, std::size_t c) {
  const std::size_t n = t.RecordCount();
  const auto& values = t.Numbers(c);
  const auto& nulls = t.Nulls(c);
  // Working on a copy lets null cells be zeroed without touching the table, and keeps the extra
  // memory to one chunk.
  std::vector<double> chunk;
  chunk.reserve(std::min(n, kChunkRecords));
  for (std::size_t start = 0; start < n; start += kChunkRecords) {
    const std::size_t end = std::min(n, start + kChunkRecords);
    chunk.assign(values.begin() + static_cast<std::ptrdiff_t>(start),
                 values.begin() + static_cast<std::ptrdiff_t>(end));
    // Null cells are written as 0 so that equal tables give equal files.
    for (std::size_t r = start; r < end; ++r) {
      if (nulls[r]) chunk[r - start] = 0.0;
    }
    w.Bytes(chunk.data(), chunk.size() * sizeof(double));
  }
}

// Writes the lengths of the whole column first, then the texts end to end without separators; the
// lengths are what tells them apart on loading. Since LoadFdtFile refuses a null cell with a
// length other than 0, Text has to give an empty string for null cells.
void WriteTexts(CheckedWriter& w, const Table& t, std::size_t c) {
  const std::size_t n = t.RecordCount();
  std::vector<std::uint32_t> lengths;
  lengths.reserve(std::min(n, kChunkRecords));
  for (std::size_t start = 0; start < n; start += kChunkRecords) {
    const std::size_t end = std::min(n, start + kChunkRecords);
    lengths.clear();
    for (std::size_t r = start; r < end; ++r) {
      lengths.push_back(static_cast<std::uint32_t>(t.Text(c, r).size()));
    }
    w.Bytes(lengths.data(), lengths.size() * sizeof(std::uint32_t));
  }
  std::string chunk;
  for (std::size_t r = 0; r < n; ++r) {
    chunk.append(t.Text(c, r));
    // Short texts are gathered into blocks of about 1 MB, so that the checksum and the writer are
    // not called once per cell.
    if (chunk.size() >= (1u << 20)) {
      w.Bytes(chunk.data(), chunk.size());
      chunk.clear();
    }
  }
  w.Bytes(chunk.data(), chunk.size());
}

// Expands the bitmap to one byte per record, 0 or 1. Record 10 is bit 2 of byte 1, the same order
// in which SaveFdtFile sets it. The caller must have checked records against the file size, as it
// decides both allocations.
std::vector<std::uint8_t> ReadNulls(CheckedReader& r, std::uint64_t records) {
  std::vector<std::uint8_t> bits(BitmapBytes(records));
  r.Bytes(bits.data(), bits.size());
  std::vector<std::uint8_t> nulls;
  ResizeLarge(nulls, records);
  for (std::uint64_t i = 0; i < records; ++i) nulls[i] = (bits[i >> 3] >> (i & 7)) & 1u;
  return nulls;
}

// Lays out one section and the closing total and mark. The lines "A" and "B*C" give the 5-byte
// payload "A\nB*C", a section of 4 + 8 + 5 + 4 = 21 bytes, a stored total of 21 and 37 bytes
// altogether. Without extras the result is empty, and the file ends at the table's CRC.
std::string ExtrasBytes(const FdtExtras& extras) {
  if (extras.Empty()) return {};
  std::string payload;
  for (std::size_t i = 0; i < extras.modelLines.size(); ++i) {
    if (i > 0) payload += '\n';
    payload += extras.modelLines[i];
  }
  std::string out(kModelTag, sizeof kModelTag);
  const std::uint64_t length = payload.size();
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out += payload;
  // Covers tag, length and payload, so damage to the length shows as well.
  const std::uint32_t crc = Crc(Crc(0, nullptr, 0), out.data(), out.size());
  out.append(reinterpret_cast<const char*>(&crc), sizeof crc);
  // Taken before the total and the mark are appended, so it counts neither of them.
  const std::uint64_t total = out.size();
  out.append(reinterpret_cast<const char*>(&total), sizeof total);
  out.append(kExtrasMark, sizeof kExtrasMark);
  return out;
}

// Parses the bytes that follow a table's checksum: sections, their total, the
// mark. Unknown tags are skipped; anything that does not add up is refused.
FdtExtras ParseExtras(const std::string& bytes) {
  const auto refuse = [&] {
    return TableFileError("o arquivo tem " + std::to_string(bytes.size()) +
                          " bytes a mais do que a tabela declara");
  };
  // The size test comes first: the offsets below subtract from bytes.size() and would wrap on a
  // shorter input.
  if (bytes.size() < kExtrasEndBytes ||
      std::memcmp(bytes.data() + bytes.size() - 8, kExtrasMark, 8) != 0) {
    throw refuse();
  }
  std::uint64_t total = 0;
  std::memcpy(&total, bytes.data() + bytes.size() - kExtrasEndBytes, sizeof total);
  if (total != bytes.size() - kExtrasEndBytes) throw refuse();
  FdtExtras extras;
  std::uint64_t at = 0;
  while (at < total) {
    if (total - at < kSectionFixedBytes) throw refuse();
    std::uint64_t length = 0;
    std::memcpy(&length, bytes.data() + at + 4, sizeof length);
    // The declared length is compared with what is left rather than added to at, where a huge
    // value could overflow. The test above keeps the subtraction from going below 0.
    if (length > total - at - kSectionFixedBytes) throw refuse();
    const std::size_t covered = static_cast<std::size_t>(4 + 8 + length);
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + at + covered, sizeof stored);
    if (stored != Crc(Crc(0, nullptr, 0), bytes.data() + at, covered)) {
      throw TableFileError(
          "a soma de verificação (CRC-32) de uma seção adicional não confere: "
          "o arquivo está danificado");
    }
    if (std::memcmp(bytes.data() + at, kModelTag, 4) == 0) {
      // 12 skips the tag and the length.
      std::string_view payload(bytes.data() + at + 12, static_cast<std::size_t>(length));
      // Splits at newlines: "A\nB*C" gives two lines. An empty payload gives none, and a newline
      // at the very end adds no empty line after it.
      while (!payload.empty()) {
        const auto nl = payload.find('\n');
        extras.modelLines.emplace_back(payload.substr(0, nl));
        payload.remove_prefix(nl == std::string_view::npos ? payload.size() : nl + 1);
      }
    }
    // The 4 bytes are the section's CRC. Sections with other tags also pass through here, after
    // their checksum has been tested.
    at += covered + 4;
  }
  return extras;
}

// The model lines of the file about to be overwritten, when every name in them is
// still a column of the table: a plan saved again after its response columns were
// added keeps its model, a different table saved under its name does not.
FdtExtras CarriedExtras(const std::string& path, const Table& table) {
  // Only a table file already there carries extras: reading a pipe or a device
  // written through would wait for a writer that never comes.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  // A damaged file gives empty extras here instead of an exception, so it does not prevent the
  // save.
  FdtExtras old = ReadFdtExtras(path);
  for (const std::string& line : old.modelLines) {
    std::string_view term = line;
    if (term.substr(0, 5) == "erro=") term.remove_prefix(5);
    std::size_t start = 0;
    // The loop runs one step past the end so that the last name is tested too. "A*B(C)" is cut
    // into A, B, C and an empty piece after the bracket, which is skipped. One name that the table
    // lacks drops all the lines, not just its own.
    for (std::size_t i = 0; i <= term.size(); ++i) {
      if (i < term.size() && term[i] != '*' && term[i] != '(' && term[i] != ')') continue;
      const std::string_view name = term.substr(start, i - start);
      start = i + 1;
      if (!name.empty() && table.FindColumn(name) < 0) return {};
    }
  }
  return old;
}

}  // namespace

void SaveFdtFile(const std::string& path, const Table& table) {
  // The old extras are read while the arguments are evaluated, before the other overload opens its
  // writer on the same path.
  SaveFdtFile(path, table, CarriedExtras(path, table));
}

void SaveFdtFile(const std::string& path, const Table& table, const FdtExtras& extras) {
  const std::size_t columns = table.ColumnCount();
  // A table without columns holds no cells; its record count means nothing.
  const std::uint64_t records = columns == 0 ? 0 : table.RecordCount();
  // Checked before the writer is opened, with the same limit that LoadFdtFile applies, so a name
  // that could not be loaded again is refused here.
  for (std::size_t c = 0; c < columns; ++c) {
    if (table.Name(c).size() > kMaxNameBytes) {
      throw TableFileError("o nome da " + ColumnLabel(c, table.Name(c).substr(0, 30)) +
                           " é longo demais");
    }
  }
  AtomicFileWriter file(path);
  CheckedWriter w(file);
  w.Bytes(kMagic, sizeof kMagic);
  w.Value<std::uint32_t>(kVersion);
  w.Value<std::uint32_t>(0);  // flags, none defined
  w.Value<std::uint64_t>(columns);
  w.Value<std::uint64_t>(records);
  for (std::size_t c = 0; c < columns; ++c) {
    // The definitions stand ahead of the cells, so the total has to be summed in a pass of its
    // own; WriteTexts goes over the texts again later. The loader compares this total with the sum
    // of the lengths.
    std::uint64_t textBytes = 0;
    if (table.IsText(c)) {
      for (std::size_t r = 0; r < records; ++r) textBytes += table.Text(c, r).size();
    }
    // The enum's numeric value is part of the format: reordering ColumnKind would change the
    // meaning of existing files, and the loader takes Other as the highest value.
    w.Value<std::uint8_t>(static_cast<std::uint8_t>(table.Kind(c)));
    w.Value<std::uint32_t>(table.IsText(c) ? static_cast<std::uint32_t>(table.TextLength(c)) : 0);
    w.Value<std::uint64_t>(textBytes);
    w.Value<std::uint32_t>(static_cast<std::uint32_t>(table.Name(c).size()));
    w.Bytes(table.Name(c).data(), table.Name(c).size());
  }
  std::vector<std::uint8_t> bits;
  for (std::size_t c = 0; c < columns; ++c) {
    // Clears the previous column's bits as well as setting the size.
    bits.assign(BitmapBytes(records), 0);
    const auto& nulls = table.Nulls(c);
    for (std::size_t r = 0; r < records; ++r) {
      bits[r >> 3] = static_cast<std::uint8_t>(bits[r >> 3] | ((nulls[r] & 1u) << (r & 7)));
    }
    w.Bytes(bits.data(), bits.size());
    if (table.IsText(c)) {
      WriteTexts(w, table, c);
    } else {
      WriteNumbers(w, table, c);
    }
  }
  const std::uint32_t crc = w.CrcValue();
  // Goes to the file directly, because the checksum does not cover itself. The extras bypass the
  // CheckedWriter too and bring their own CRC.
  file.Write(&crc, sizeof crc);
  const std::string extra = ExtrasBytes(extras);
  file.Write(extra.data(), extra.size());
  file.Commit();
}

Table LoadFdtFile(const std::string& path) {
  return LoadFdtFile(path, nullptr);
}

// Throws TableFileError when a check here fails. extras may be null; sections behind the table are
// still parsed then, so a damaged tail is refused either way.
Table LoadFdtFile(const std::string& path, FdtExtras* extras) {
  FileReader file(path);
  const std::uint64_t size = file.Size();
  if (size == 0) throw TableFileError("o arquivo está vazio");
  CheckedReader r(file);
  char magic[8] = {};
  if (size < sizeof magic) {
    throw TableFileError("o arquivo não é uma tabela do Ondrel (curto demais para ter assinatura)");
  }
  r.Bytes(magic, sizeof magic);
  if (std::memcmp(magic, kMagic, sizeof magic) != 0) {
    throw TableFileError("o arquivo não é uma tabela do Ondrel (assinatura inválida)");
  }
  // Header plus table CRC, 36 bytes. From here on Remaining() - 4 cannot wrap, and the checks
  // below keep at least those 4 bytes unread.
  if (size < kHeaderBytes + 4) {
    throw TableFileError("arquivo truncado: o cabeçalho está incompleto");
  }
  const auto version = r.Value<std::uint32_t>();
  if (version != kVersion) {
    throw TableFileError("a versão " + std::to_string(version) +
                         " do formato de tabela não é suportada (este programa lê a versão " +
                         std::to_string(kVersion) + ")");
  }
  const auto flags = r.Value<std::uint32_t>();
  if (flags != 0) {
    throw TableFileError("o cabeçalho indica recursos desconhecidos (indicadores " +
                         std::to_string(flags) + ")");
  }
  const auto columns = r.Value<std::uint64_t>();
  const auto records = r.Value<std::uint64_t>();
  // 4 bytes of CRC follow everything else.
  if (columns > (r.Remaining() - 4) / kColumnFixedBytes) {
    throw TableFileError("o arquivo declara " + std::to_string(columns) +
                         " colunas, mais do que o seu tamanho comporta");
  }
  // SaveFdtFile writes 0 records for a table without columns. The size checks below go by column
  // and would let such a count pass.
  if (columns == 0 && records != 0) {
    throw TableFileError("o arquivo declara " + std::to_string(records) +
                         " registros numa tabela sem colunas");
  }

  std::vector<ColumnDef> defs(columns);
  for (std::uint64_t c = 0; c < columns; ++c) {
    ColumnDef& d = defs[c];
    // Tested again per column, since the names read so far have used up space that the check on
    // the column count left out.
    if (r.Remaining() < kColumnFixedBytes + 4) {
      throw TableFileError("arquivo truncado: a definição da coluna " + std::to_string(c + 1) +
                           " está incompleta");
    }
    const auto kind = r.Value<std::uint8_t>();
    d.textLength = r.Value<std::uint32_t>();
    d.textBytes = r.Value<std::uint64_t>();
    const auto nameBytes = r.Value<std::uint32_t>();
    // The test above left at least 4 bytes after the fixed part, so the subtraction holds; the
    // name may not reach into the CRC.
    if (nameBytes > kMaxNameBytes || nameBytes > r.Remaining() - 4) {
      throw TableFileError("arquivo truncado ou danificado: o nome da coluna " +
                           std::to_string(c + 1) + " declara " + std::to_string(nameBytes) +
                           " bytes");
    }
    d.name.resize(nameBytes);
    r.Bytes(d.name.data(), nameBytes);
    // Tested after the name is read so that the message can show it, and before the cast so that
    // d.kind holds a known value.
    if (kind > static_cast<std::uint8_t>(ColumnKind::Other)) {
      throw TableFileError("tipo de coluna desconhecido (" + std::to_string(kind) + ") na " +
                           ColumnLabel(c, d.name));
    }
    d.kind = static_cast<ColumnKind>(kind);
    if (d.kind == ColumnKind::Text) {
      if (d.textLength == 0 || d.textLength > Table::kMaxTextBytes) {
        throw TableFileError("tamanho de texto inválido (" + std::to_string(d.textLength) +
                             ") na " + ColumnLabel(c, d.name));
      }
    } else if (d.textLength != 0 || d.textBytes != 0) {
      throw TableFileError("definição inválida da " + ColumnLabel(c, d.name) +
                           ": coluna não textual com dados de texto");
    }
  }

  // Every section's size follows from the counts: check them all against the file
  // before allocating anything.
  std::uint64_t expected = file.Position();
  for (std::uint64_t c = 0; c < columns; ++c) {
    std::uint64_t section = 0;
    // A text cell takes a 4-byte length here, its characters being counted by textBytes; a number
    // takes 8 bytes.
    const std::uint64_t cellBytes = defs[c].kind == ColumnKind::Text ? 4 : 8;
    // Stops at the first overflow. For 10 records a numeric column needs 80 + 2 = 82 bytes, and a
    // text column with 30 bytes of text needs 40 + 2 + 30 = 72.
    bool over =
        MulOver(records, cellBytes, section) || AddOver(section, BitmapBytes(records), section) ||
        AddOver(section, defs[c].textBytes, section) || AddOver(expected, section, expected);
    if (over || expected > size - 4) {
      throw TableFileError("arquivo truncado ou danificado: os dados da " +
                           ColumnLabel(c, defs[c].name) + " (" + std::to_string(records) +
                           " registros) vão além do fim do arquivo");
    }
  }
  // Extra sections may follow the table (ParseExtras checks them).
  const std::uint64_t extraBytes = size - expected - 4;
  if (extraBytes > kMaxExtrasBytes) {
    throw TableFileError("o arquivo tem " + std::to_string(extraBytes) +
                         " bytes a mais do que a tabela declara");
  }

  // The cells are read column by column straight into the vectors the table will
  // own, and handed over only once the checksum has matched.
  struct ColumnCells {
    std::vector<double> values;
    std::string pool;
    std::vector<std::uint32_t> lengths;
    std::vector<std::uint8_t> nulls;
  };
  std::vector<ColumnCells> cells(columns);
  for (std::uint64_t c = 0; c < columns; ++c) {
    const ColumnDef& d = defs[c];
    ColumnCells& cc = cells[c];
    cc.nulls = ReadNulls(r, records);
    if (d.kind == ColumnKind::Text) {
      ResizeLarge(cc.lengths, records);
      r.Bytes(cc.lengths.data(), cc.lengths.size() * sizeof(std::uint32_t));
      std::uint64_t sum = 0;
      for (std::uint64_t i = 0; i < records; ++i) {
        // Lengths are checked before the pool is allocated. A null cell must have length 0, as
        // there is no text for it to own.
        if (cc.lengths[i] > Table::kMaxTextBytes || (cc.nulls[i] && cc.lengths[i] != 0)) {
          throw TableFileError("comprimento inválido no registro " + std::to_string(i + 1) +
                               " da " + ColumnLabel(c, d.name));
        }
        sum += cc.lengths[i];
      }
      // Equality means that the lengths divide the pool exactly, with no cell reaching past its
      // end and no bytes left over.
      if (sum != d.textBytes) {
        throw TableFileError("os comprimentos dos textos da " + ColumnLabel(c, d.name) +
                             " não conferem com o total declarado");
      }
      ResizeLarge(cc.pool, d.textBytes);
      r.Bytes(cc.pool.data(), cc.pool.size());
    } else {
      ResizeLarge(cc.values, records);
      r.Bytes(cc.values.data(), cc.values.size() * sizeof(double));
    }
  }
  // Taken before the stored value is read, and that read goes through file, so the checksum does
  // not run over itself.
  const std::uint32_t computed = r.CrcValue();
  std::uint32_t stored = 0;
  file.Read(&stored, sizeof stored);
  if (stored != computed) {
    throw TableFileError("a soma de verificação (CRC-32) não confere: o arquivo está danificado");
  }
  if (extraBytes > 0) {
    std::string bytes(static_cast<std::size_t>(extraBytes), '\0');
    file.Read(bytes.data(), bytes.size());
    // Parsed into a local first: if ParseExtras throws, the caller's extras stay as they were.
    FdtExtras parsed = ParseExtras(bytes);
    if (extras != nullptr) *extras = std::move(parsed);
  } else if (extras != nullptr) {
    *extras = FdtExtras{};
  }

  Table table;
  for (std::uint64_t c = 0; c < columns; ++c) {
    const ColumnDef& d = defs[c];
    ColumnCells& cc = cells[c];
    switch (d.kind) {
      case ColumnKind::Numeric:
        table.AddNumericColumn(d.name, std::move(cc.values), std::move(cc.nulls));
        break;
      case ColumnKind::Other:
        table.AddOtherColumn(d.name, std::move(cc.values), std::move(cc.nulls));
        break;
      case ColumnKind::Text:
        table.AddTextColumn(d.name, static_cast<int>(d.textLength), std::move(cc.pool), cc.lengths,
                            std::move(cc.nulls));
        // The lengths were not moved into the call, so their memory is released here, before the
        // next column is added.
        cc.lengths = {};
        break;
    }
  }
  return table;
}

// Reads the tail alone and answers with empty extras when it is absent, unreadable or damaged. The
// table's own checksum is not tested, so a result says nothing about the cells.
FdtExtras ReadFdtExtras(const std::string& path) {
  try {
    // Opened at the end so that tellg gives the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const auto size = static_cast<std::uint64_t>(in.tellg());
    // 32 + 4 + 16 = 52 bytes is the least a file with the closing total and mark can have; below
    // that the offsets would wrap.
    if (size < kHeaderBytes + 4 + kExtrasEndBytes) return {};
    char end[kExtrasEndBytes];
    in.seekg(static_cast<std::streamoff>(size - kExtrasEndBytes));
    if (!in.read(end, sizeof end) || std::memcmp(end + 8, kExtrasMark, 8) != 0) return {};
    std::uint64_t total = 0;
    std::memcpy(&total, end, sizeof total);
    // The limit on total is tested first, so adding 16 cannot overflow. The second test keeps the
    // extras from reaching back into the header or leaving no room for the table's CRC.
    if (total > kMaxExtrasBytes || total + kExtrasEndBytes > size - kHeaderBytes - 4) return {};
    std::string bytes(static_cast<std::size_t>(total + kExtrasEndBytes), '\0');
    // bytes holds the sections together with total and mark, the form that ParseExtras expects.
    in.seekg(static_cast<std::streamoff>(size - bytes.size()));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    return ParseExtras(bytes);
  } catch (const TableFileError&) {
    return {};
  }
}

}  // namespace ondrel
