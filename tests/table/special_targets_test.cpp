// Saves whose target is not a regular file: a device, a pipe, a link to a device,
// standard output, a folder. The shared writers give a non-regular target the bytes
// directly, keep the atomic replace for regular files and refuse a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>

#include "support/batch_process.h"
#include "table/csv_export.h"
#include "table/file_access.h"
#include "table/spreadsheet_common.h"
#include "table/table.h"
#include "table/table_io.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

// Reads a FIFO to its end on another thread while the test writes to it.
std::future<std::string> DrainFifo(const std::string& path) {
  return std::async(std::launch::async, [path] { return test::ReadBytes(path); });
}

bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool IsCharDevice(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

Table SmallTable() {
  Table t;
  t.AddNumericColumn("y");
  t.SetNumber(0, t.AppendRecord(), 1.5);
  t.SetNumber(0, t.AppendRecord(), 2.5);
  return t;
}

TEST(SpecialTargets, AFifoReceivesTheBytesAndStaysAFifo) {
  test::TempDir dir;
  const std::string fifo = dir.File("canal");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto read = DrainFifo(fifo);
  WriteWholeFile(fifo, "abc\r\n");
  EXPECT_EQ(read.get(), "abc\r\n");
  EXPECT_TRUE(IsFifo(fifo));
  // No temporary file was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(SpecialTargets, TableExportsWriteThroughToAFifo) {
  // The spreadsheet writers need a file they can seek in; a pipe gets the finished
  // bytes, for the text, the binary and a zipped format alike.
  for (const char* name : {"t.csv", "t.fdt", "t.ods"}) {
    test::TempDir dir;
    const std::string fifo = dir.File(name);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto read = DrainFifo(fifo);
    SaveTableFile(fifo, SmallTable());
    const std::string bytes = read.get();
    EXPECT_TRUE(IsFifo(fifo)) << name;
    EXPECT_FALSE(bytes.empty()) << name;
    // What went through is the table: saved to a regular file it reads back whole.
    const std::string copy = dir.File(std::string("copia-") + name);
    test::WriteBytes(copy, bytes);
    EXPECT_TRUE(LoadTableFile(copy) == SmallTable()) << name;
  }
}

TEST(SpecialTargets, ALinkToADeviceStaysALinkAndTheDeviceStaysADevice) {
  test::TempDir dir;
  const std::string link = dir.File("nulo.rtf");
  std::filesystem::create_symlink("/dev/null", link);
  WriteWholeFile(link, "relatório");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(IsCharDevice("/dev/null"));
  ExportCsv(SmallTable(), link, SheetLocale{});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(IsCharDevice("/dev/null"));
}

TEST(SpecialTargets, AFullDeviceIsAFailureInPortuguese) {
  try {
    WriteWholeFile("/dev/full", std::string(4096, 'x'));
    FAIL() << "a write to /dev/full succeeded";
  } catch (const TableFileError& e) {
    EXPECT_NE(std::string(e.what()).find("não há espaço livre no disco"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(IsCharDevice("/dev/full"));
}

TEST(SpecialTargets, AFolderIsRefusedByEveryWriter) {
  test::TempDir dir;
  const std::string folder = dir.File("pasta.csv");
  std::filesystem::create_directory(folder);
  const auto expectFolderMessage = [&](const std::function<void()>& save) {
    try {
      save();
      ADD_FAILURE() << "a save into a folder succeeded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("o caminho é uma pasta"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  };
  expectFolderMessage([&] { WriteWholeFile(folder, "x"); });
  expectFolderMessage([&] { ExportCsv(SmallTable(), folder, SheetLocale{}); });
  expectFolderMessage([&] { SaveTableFile(folder, SmallTable()); });
  // Through a link to the folder too.
  const std::string link = dir.File("ligacao.csv");
  std::filesystem::create_directory_symlink(folder, link);
  expectFolderMessage([&] { ExportCsv(SmallTable(), link, SheetLocale{}); });
}

TEST(SpecialTargets, ARegularFileIsStillReplacedWhole) {
  test::TempDir dir;
  const std::string file = dir.File("r.txt");
  test::WriteBytes(file, "antigo, mais longo que o novo");
  WriteWholeFile(file, "novo");
  EXPECT_EQ(test::ReadBytes(file), "novo");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(SpecialTargets, StandardOutputAsAPipeGetsTheRtfReport) {
  // ondrel-batch's standard output is the pipe popen reads: the report comes
  // first, then the RTF file written through /dev/stdout.
  test::TempDir dir;
  const std::string csv = dir.File("d.csv");
  test::WriteBytes(csv, "y\n1\n2\n4\n");
  const auto r = test::RunBatchIn(dir.Path().string(),
                                  "descriptive --table d.csv --column y --rtf /dev/stdout");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("{\\rtf1"), std::string::npos);
}

}  // namespace
}  // namespace ondrel
