/*
 * Checks that a table saved as .fdt comes back exactly, that damaged or foreign files are refused
 * with a reason, and that a failed save leaves the old file as it was. The round-trip tests build
 * a Table in memory, save it into a temporary folder and compare what LoadFdtFile returns. The
 * damage tests start from the valid bytes of SmallFileBytes, alter them, write them out and pass
 * the path to LoadError, which turns the outcome of the load into a string. The last test goes
 * through LoadTableFile and SaveTableFile, which choose the format by the file's extension.
 */
#include "table/fdt_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <random>

#include "table/table_io.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Values that stress the bit-exact round trip.
const double kExtremes[] = {0.0,
                            -0.0,
                            1.0 / 3.0,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::epsilon(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            123456789.123456789,
                            -1e-300};

// The last text holds a zero byte, so strlen sees only its first four bytes; RandomTable adds the
// other five by hand. It finds that entry by its first letter, so no other text here may begin
// with z.
const char* const kTexts[] = {"",
                              "a",
                              "Adubação nitrogenada",
                              "ção",
                              "日本語のテキスト",
                              "emoji 🌱 planta",
                              "com \"aspas\"; e vírgulas, e\ttab",
                              "linha1\r\nlinha2",
                              "zero\0byte"};

// Fills a table from `rng` alone, so the same generator state gives the same table. About one cell
// in ten stays null; the others mix awkward fixed values with random ones.
Table RandomTable(std::mt19937_64& rng, std::size_t columns, std::size_t records) {
  Table t;
  std::uniform_int_distribution<int> kind(0, 2);
  for (std::size_t c = 0; c < columns; ++c) {
    // Every third name has an accented letter, so its length in bytes differs from its length in
    // characters: "Variável 0" is 10 characters but 11 bytes in UTF-8.
    const std::string name = c % 3 == 0 ? "Variável " + std::to_string(c) : "v" + std::to_string(c);
    switch (kind(rng)) {
      case 0:
        t.AddNumericColumn(name);
        break;
      case 1:
        // The declared length runs from 1 to 300. It starts at 1 because the loader refuses a text
        // column of length 0, as HugeCountsAreRefusedBeforeAnyAllocation checks.
        t.AddTextColumn(name, 1 + static_cast<int>(rng() % 300));
        break;
      default:
        t.AddOtherColumn(name);
        break;
    }
  }
  t.ResizeRecords(records);
  for (std::size_t c = 0; c < columns; ++c) {
    for (std::size_t r = 0; r < records; ++r) {
      const auto roll = rng() % 10;
      if (roll == 0) continue;  // stays null
      if (t.IsText(c)) {
        if (roll == 1) {
          // 1000 to 5999 bytes, more than any length declared above.
          t.SetText(c, r, std::string(1000 + rng() % 5000, static_cast<char>('a' + rng() % 26)));
        } else {
          const char* s = kTexts[rng() % std::size(kTexts)];
          // For "zero\0byte" this is 4 + 5 = 9 bytes: the word, the zero byte and the four letters
          // after it. A view built from the pointer alone would stop at the zero.
          t.SetText(c, r, std::string_view(s, std::strlen(s) + (s[0] == 'z' ? 5 : 0)));
        }
      } else if (roll < 4) {
        // Rolls 1 to 3 take a listed extreme, 4 to 9 a random bit pattern.
        t.SetNumber(c, r, kExtremes[rng() % std::size(kExtremes)]);
      } else {
        double v;
        const std::uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);  // any bit pattern, NaN payloads included
        t.SetNumber(c, r, v);
      }
    }
  }
  return t;
}

TEST(FdtFile, RandomTablesSurviveSaveAndLoadExactly) {
  TempDir dir;
  // The fixed seed makes a failure repeatable with the same standard library; the standard leaves
  // the exact results of uniform_int_distribution to each implementation.
  std::mt19937_64 rng(20240611);
  struct Shape {
    std::size_t columns, records;
  };
  // The first three shapes have no records, and the very first has no columns either, so the file
  // is also tried with its sections empty.
  const Shape shapes[] = {{0, 0},    {1, 0},   {5, 0},     {1, 1},
                          {1, 1000}, {7, 333}, {12, 2048}, {30, 17}};
  for (const Shape& s : shapes) {
    for (int round = 0; round < 3; ++round) {
      const Table original = RandomTable(rng, s.columns, s.records);
      const std::string path = dir.File("t.fdt");
      SaveFdtFile(path, original);
      const Table loaded = LoadFdtFile(path);
      // The cells include NaNs, so this needs a Table comparison that accepts a NaN as equal to
      // its own copy; comparing the doubles with == would fail.
      ASSERT_TRUE(loaded == original) << s.columns << "x" << s.records << " round " << round;
      // Same table, same bytes: a second save is identical.
      SaveFdtFile(dir.File("u.fdt"), loaded);
      EXPECT_EQ(ReadBytes(path), ReadBytes(dir.File("u.fdt")));
    }
  }
}

TEST(FdtFile, EditedTextsAndDeletedRecordsRoundTrip) {
  // Cells rewritten in place and records removed leave holes in the text pool;
  // the file must hold only what the cells say.
  TempDir dir;
  Table t;
  t.AddTextColumn("s", 50);
  t.AddNumericColumn("n");
  t.ResizeRecords(100);
  for (std::size_t r = 0; r < 100; ++r) {
    t.SetText(0, r, "texto longo número " + std::to_string(r));
    t.SetNumber(1, r, static_cast<double>(r));
  }
  // Shortens 34 of the 100 texts, records 0, 3, 6 and so on up to 99.
  for (std::size_t r = 0; r < 100; r += 3) t.SetText(0, r, "x");
  t.SetNull(1, 5);
  // The first, a middle and the last record go. Records 0 and 99 hold a shortened text and 50 a
  // full one, so both sorts of cell are removed.
  t.RemoveRecords({0, 50, 99});
  SaveFdtFile(dir.File("t.fdt"), t);
  EXPECT_TRUE(LoadFdtFile(dir.File("t.fdt")) == t);
}

TEST(FdtFile, ColumnsWithoutRecordsKeepTheirDefinitions) {
  TempDir dir;
  Table t;
  t.AddTextColumn("trat", 30);
  t.AddNumericColumn("prod");
  t.AddOtherColumn("data");
  SaveFdtFile(dir.File("t.fdt"), t);
  const Table u = LoadFdtFile(dir.File("t.fdt"));
  ASSERT_EQ(u.ColumnCount(), 3u);
  EXPECT_EQ(u.RecordCount(), 0u);
  EXPECT_EQ(u.Kind(0), ColumnKind::Text);
  // With no cells to infer it from, the length can only come from the column's stored definition.
  EXPECT_EQ(u.TextLength(0), 30);
  EXPECT_EQ(u.Kind(2), ColumnKind::Other);
  EXPECT_EQ(u.Name(1), "prod");
}

// A small table whose file has every section: two column kinds, texts, nulls.
std::string SmallFileBytes(const TempDir& dir) {
  Table t;
  t.AddTextColumn("trat", 30);
  t.AddNumericColumn("prod");
  t.ResizeRecords(10);
  for (std::size_t r = 0; r < 10; ++r) {
    // Each column has its null in a different record, so nulls mixed up between columns would
    // show. Record 0 holds the number 0, which must stay distinct from a null.
    if (r != 4) t.SetText(0, r, "T" + std::to_string(r));
    if (r != 7) t.SetNumber(1, r, 1.5 * static_cast<double>(r));
  }
  SaveFdtFile(dir.File("small.fdt"), t);
  return ReadBytes(dir.File("small.fdt"));
}

// Returns the loader's message, or "(loaded)" when the file was accepted. Only TableFileError is
// caught: any other exception escapes and fails the test, so damaged input must be reported
// through that type.
std::string LoadError(const std::string& path) {
  try {
    (void)LoadFdtFile(path);
  } catch (const TableFileError& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(FdtFile, EveryTruncationIsRefused) {
  TempDir dir;
  const std::string bytes = SmallFileBytes(dir);
  const std::string path = dir.File("cut.fdt");
  // Starts with the empty file and stops one byte short of the whole one.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    WriteBytes(path, bytes.substr(0, n));
    const std::string error = LoadError(path);
    EXPECT_NE(error, "(loaded)") << "truncated at " << n;
  }
  // The reasons name what is wrong.
  WriteBytes(path, "");
  EXPECT_EQ(LoadError(path), "o arquivo está vazio");
  // 20 bytes hold the signature but not the 32-byte header, so the file is recognised and then
  // found incomplete.
  WriteBytes(path, bytes.substr(0, 20));
  EXPECT_EQ(LoadError(path), "arquivo truncado: o cabeçalho está incompleto");
  WriteBytes(path, bytes.substr(0, bytes.size() - 30));
  EXPECT_NE(LoadError(path).find("vão além do fim do arquivo"), std::string::npos);
  WriteBytes(path, bytes + "x");
  EXPECT_EQ(LoadError(path), "o arquivo tem 1 bytes a mais do que a tabela declara");
}

TEST(FdtFile, EveryFlippedByteIsRefused) {
  TempDir dir;
  const std::string bytes = SmallFileBytes(dir);
  const std::string path = dir.File("flip.fdt");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The masks flip the lowest bit, the highest bit and all eight, so small and large changes are
    // both tried on each byte.
    for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
      std::string damaged = bytes;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      WriteBytes(path, damaged);
      EXPECT_NE(LoadError(path), "(loaded)") << "byte " << i << " mask " << int(mask);
    }
  }
  // A flip inside the values reaches the checksum.
  std::string damaged = bytes;
  // The sizes the file declares still agree with its length after this flip, so only the checksum
  // can tell.
  damaged[bytes.size() - 10] ^= 0x10;
  WriteBytes(path, damaged);
  EXPECT_EQ(LoadError(path),
            "a soma de verificação (CRC-32) não confere: o arquivo está danificado");
}

TEST(FdtFile, HugeCountsAreRefusedBeforeAnyAllocation) {
  TempDir dir;
  const std::string bytes = SmallFileBytes(dir);
  const std::string path = dir.File("huge.fdt");
  // The checksum is not recomputed after the change, so each reason must be found before a
  // mismatch is reported. The values include near misses, such as 11 records in a file of 10, and
  // counts whose product wraps: 2^62 records of 8 bytes come to 2^65, which is 0 in 64 bits.
  struct Case {
    std::size_t offset;  // of a little-endian field in the header or first definition
    std::size_t width;
    std::uint64_t value;
    const char* reason;  // part of the expected message
  };
  // Offsets from docs/fdt-format.md: header 32 bytes, then kind(1) length(4)
  // textBytes(8) nameBytes(4) name.
  const Case cases[] = {
      {16, 8, std::uint64_t{1} << 60, "colunas, mais do que o seu tamanho comporta"},
      {24, 8, std::uint64_t{1} << 62, "vão além do fim do arquivo"},
      {24, 8, ~std::uint64_t{0}, "vão além do fim do arquivo"},
      {24, 8, 11, "vão além do fim do arquivo"},
      {32 + 5, 8, std::uint64_t{1} << 50, "vão além do fim do arquivo"},
      {32 + 13, 4, 0xFFFFFFFFu, "declara 4294967295 bytes"},
      {32 + 1, 4, 0, "tamanho de texto inválido"},
      {32, 1, 9, "tipo de coluna desconhecido (9)"},
      {8, 4, 2, "a versão 2 do formato de tabela não é suportada"},
      {12, 4, 1, "recursos desconhecidos"},
  };
  for (const Case& c : cases) {
    std::string damaged = bytes;
    // Copies the low `width` bytes of the value, which are its first bytes only on a little-endian
    // machine.
    std::memcpy(damaged.data() + c.offset, &c.value, c.width);
    WriteBytes(path, damaged);
    const std::string error = LoadError(path);
    EXPECT_NE(error.find(c.reason), std::string::npos) << "offset " << c.offset << ": " << error;
  }
}

TEST(FdtFile, ForeignFilesAreRefusedBySignature) {
  TempDir dir;
  const std::string path = dir.File("foreign.fdt");
  // Two of these are shorter than the 32-byte header, yet they must be called foreign and not
  // truncated, so the signature is judged before the header's length.
  for (const std::string& content :
       {std::string("a;b;c\r\n1;2;3\r\n"),
        std::string("\x89PNG\r\n\x1a\n0000000000000000000000000000"),
        std::string("PK\x03\x04 uma planilha compactada qualquer, longa o bastante"),
        std::string("ONDRELT")}) {
    WriteBytes(path, content);
    EXPECT_NE(LoadError(path).find("não é uma tabela do Ondrel"), std::string::npos) << content;
  }
  EXPECT_NE(LoadError(dir.File("nao-existe.fdt")).find("não existe"), std::string::npos);
  EXPECT_NE(LoadError(dir.Path().string()).find("é uma pasta"), std::string::npos);
}

TEST(FdtFile, SaveReplacesAtomicallyAndKeepsPermissions) {
  TempDir dir;
  const std::string path = dir.File("t.fdt");
  Table a;
  a.AddNumericColumn("x");
  a.ResizeRecords(3);
  SaveFdtFile(path, a);
  // 0640 differs from what a new file commonly gets, 0644 under the usual umask or 0600 from
  // mkstemp, so the check below shows that the mode was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  a.SetNumber(0, 1, 2.5);
  SaveFdtFile(path, a);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(LoadFdtFile(path) == a);
  // Nothing but the table is left in the folder.
  std::size_t files = 0;
  // The iterator also lists hidden files, so a leftover temporary file is counted whatever its
  // name.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST(FdtFile, AFailingWriteLeavesTheOldFileIntact) {
  TempDir dir;
  const std::string path = dir.File("t.fdt");
  Table old;
  old.AddTextColumn("s", 30);
  old.ResizeRecords(2);
  old.SetText(0, 0, "antigo");
  SaveFdtFile(path, old);
  const std::string before = ReadBytes(path);

  Table big;
  big.AddNumericColumn("x");
  big.ResizeRecords(200000);  // 1.6 MB, beyond the file-size limit set below
  // The kernel refuses writes past RLIMIT_FSIZE (EFBIG) once the signal it would
  // raise is ignored: a real failing write in the middle of the save.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, to 65536 bytes; a process without privileges may raise it
  // again up to the hard limit.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The message is kept and checked later, so that the limit and the signal handler are restored
  // first. They belong to the whole process and would affect later tests.
  std::string error;
  try {
    SaveFdtFile(path, big);
  } catch (const TableFileError& e) {
    error = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_NE(error.find("o arquivo excede o tamanho permitido"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(LoadFdtFile(path) == old);
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "the temporary file was left behind";
}

TEST(FdtFile, SaveIntoAMissingFolderFailsWithTheReason) {
  TempDir dir;
  Table t;
  t.AddNumericColumn("x");
  try {
    SaveFdtFile(dir.File("nao/existe/t.fdt"), t);
    FAIL() << "saved into a missing folder";
  } catch (const TableFileError& e) {
    EXPECT_NE(std::string(e.what()).find("não existe"), std::string::npos) << e.what();
  }
}

TEST(TableIo, DispatchesOnTheExtension) {
  TempDir dir;
  // The capital letters show that the extension is matched without regard to case.
  WriteBytes(dir.File("a.CSV"), "x;y\n1;b\n");
  std::string message;
  const Table t = LoadTableFile(dir.File("a.CSV"), &message);
  EXPECT_EQ(message, "Importado com sucesso usando separador [\";\"]");
  ASSERT_EQ(t.ColumnCount(), 2u);
  SaveTableFile(dir.File("b.fdt"), t);
  SaveTableFile(dir.File("sem_extensao"), t);
  // Any other extension is read as the program's own format.
  std::filesystem::copy_file(dir.File("b.fdt"), dir.File("b.dat"));
  EXPECT_TRUE(LoadTableFile(dir.File("b.dat")) == t);
  EXPECT_TRUE(LoadTableFile(dir.File("sem_extensao")) == t);
  // Saving is stricter than loading: an unknown extension is an error here, although b.dat could
  // be read.
  EXPECT_THROW(SaveTableFile(dir.File("b.xyz"), t), TableFileError);
  WriteBytes(dir.File("vazio.csv"), "");
  EXPECT_THROW(LoadTableFile(dir.File("vazio.csv")), TableFileError);
  // A dot in a folder's name does not start an extension.
  EXPECT_EQ(FileExtensionLower("/a.b/c"), "");
  EXPECT_EQ(FileExtensionLower("/a/c.FdT"), ".fdt");
}

}  // namespace
}  // namespace ondrel
