// The plan file keeps the design's model lines in an extra section of the table
// file, which readers that do not know it skip and damage in it is refused.
#include <gtest/gtest.h>

#include "designs/block_plan.h"
#include "designs/design_test_support.h"
#include "designs/plan_file.h"
#include "table/fdt_file.h"
#include "table/table_io.h"
#include "table/table_test_support.h"

namespace ondrel::designs {
namespace {

Table Small() {
  Table t;
  t.AddNumericColumn("x", {1.5, 2.0}, {0, 1});
  return t;
}

TEST(PlanFile, ModelLinesTravelWithTheTable) {
  test::TempDir dir;
  const auto request = test::BlockRequest(BlockLayout::Blocks, 3, {{"A", 2}}, {{"B", 3}});
  const DesignPlan plan = DrawBlockPlan(request, 9);
  const std::string path = dir.File("plano.fdt");
  SavePlanFile(path, plan);
  FdtExtras extras;
  const Table t = LoadFdtFile(path, &extras);
  EXPECT_EQ(t, PlanTable(plan));
  EXPECT_EQ(extras.modelLines,
            (std::vector<std::string>{"Blocos", "A", "erro=Blocos*A", "B", "A*B"}));
  EXPECT_EQ(ReadFdtExtras(path).modelLines, extras.modelLines);
  EXPECT_EQ(LoadTableFile(path), t);  // the ordinary reader reads it too
}

TEST(PlanFile, WithoutExtrasTheFileIsUnchanged) {
  test::TempDir dir;
  SaveFdtFile(dir.File("a.fdt"), Small());
  SaveFdtFile(dir.File("b.fdt"), Small(), FdtExtras{});
  EXPECT_EQ(test::ReadBytes(dir.File("a.fdt")), test::ReadBytes(dir.File("b.fdt")));
  EXPECT_TRUE(ReadFdtExtras(dir.File("a.fdt")).Empty());
  FdtExtras extras{{"stale"}};
  LoadFdtFile(dir.File("a.fdt"), &extras);
  EXPECT_TRUE(extras.Empty());
}

// Appends one section by hand, as the format describes it, to a plain table file.
std::string WithSection(std::string file, const std::string& tag, const std::string& contents) {
  std::string section = tag;
  const std::uint64_t length = contents.size();
  section.append(reinterpret_cast<const char*>(&length), 8);
  section += contents;
  // CRC-32 of the tag, length and contents, by zlib's crc32 (the same polynomial
  // the format names); computed here over the hand-built bytes.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : section) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  section.append(reinterpret_cast<const char*>(&crc), 4);
  const std::uint64_t total = section.size();
  file += section;
  file.append(reinterpret_cast<const char*>(&total), 8);
  file += "ONDRELXS";
  return file;
}

TEST(PlanFile, UnknownSectionsAreSkippedDamageIsRefused) {
  test::TempDir dir;
  SaveFdtFile(dir.File("plain.fdt"), Small());
  const std::string plain = test::ReadBytes(dir.File("plain.fdt"));

  test::WriteBytes(dir.File("unknown.fdt"), WithSection(plain, "XXXX", "um dia"));
  FdtExtras extras;
  EXPECT_EQ(LoadFdtFile(dir.File("unknown.fdt"), &extras), Small());
  EXPECT_TRUE(extras.Empty());

  test::WriteBytes(dir.File("model.fdt"), WithSection(plain, "MODL", "trat\nerro=bloco"));
  EXPECT_EQ(ReadFdtExtras(dir.File("model.fdt")).modelLines,
            (std::vector<std::string>{"trat", "erro=bloco"}));

  std::string damaged = WithSection(plain, "MODL", "trat");
  damaged[plain.size() + 12] = 'X';  // inside the contents
  test::WriteBytes(dir.File("damaged.fdt"), damaged);
  EXPECT_THROW(LoadFdtFile(dir.File("damaged.fdt")), TableFileError);

  test::WriteBytes(dir.File("garbage.fdt"), plain + "lixo");
  try {
    LoadFdtFile(dir.File("garbage.fdt"));
    ADD_FAILURE() << "garbage after the table was accepted";
  } catch (const TableFileError& e) {
    EXPECT_STREQ(e.what(), "o arquivo tem 4 bytes a mais do que a tabela declara");
  }
  // A wrong total before the mark.
  std::string badTotal = WithSection(plain, "MODL", "trat");
  badTotal[badTotal.size() - 16] = static_cast<char>(badTotal[badTotal.size() - 16] + 1);
  test::WriteBytes(dir.File("total.fdt"), badTotal);
  EXPECT_THROW(LoadFdtFile(dir.File("total.fdt")), TableFileError);
}

}  // namespace
}  // namespace ondrel::designs

namespace ondrel::designs {
namespace {

TEST(PlanFile, SavingThePlanAgainKeepsItsModelWhileItsColumnsRemain) {
  test::TempDir dir;
  const std::string path = dir.File("plano.fdt");
  SavePlanFile(path, DrawBlockPlan(test::BlockRequest(BlockLayout::Blocks, 2, {{"A", 2}}), 1));
  Table t = LoadFdtFile(path);
  t.AddNumericColumn("produção");  // the responses are added and the table saved again
  SaveFdtFile(path, t);
  EXPECT_EQ(ReadFdtExtras(path).modelLines, (std::vector<std::string>{"Blocos", "A"}));
  EXPECT_EQ(LoadFdtFile(path), t);
  // A copy under a new name is a plain table.
  SaveFdtFile(dir.File("copia.fdt"), t);
  EXPECT_TRUE(ReadFdtExtras(dir.File("copia.fdt")).Empty());
  // Once a named column is gone the lines would not fit the table: they are dropped.
  t.RenameColumn(2, "DOSE");
  SaveFdtFile(path, t);
  EXPECT_TRUE(ReadFdtExtras(path).Empty());
}

}  // namespace
}  // namespace ondrel::designs
