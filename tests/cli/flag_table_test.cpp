#include "cli/flag_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/command.h"

namespace ondrel::cli {
namespace {

struct Options {
  std::string table;
  std::vector<std::string> columns;
  bool timing = false;
  std::string mode;
  int level = 0;
};

const FlagTable<Options>& Table() {
  static const FlagTable<Options> table{
      {
          {"--table", "ARQUIVO", "--table ARQUIVO  a tabela.\n", Into(&Options::table)},
          {"--column", "NOME", "", Append(&Options::columns), true},
          {"--timing", "", "--timing  tempos.\n", Switch(&Options::timing)},
          {"--level", "N", "",
           [](Options& o, const std::string& v) {
             if (v != "1" && v != "2") throw FlagError("--level espera 1 ou 2: " + v);
             o.level = v[0] - '0';
           }},
      },
      [](Options& o, const std::string& v) {
        if (!o.mode.empty()) throw FlagError("argumento a mais: " + v);
        o.mode = v;
      }};
  return table;
}

TEST(FlagTable, ReadsEveryShapeOfFlag) {
  Options o;
  Table().Read({"crd", "--table", "t.csv", "--column", "a", "b", "--timing", "--column", "c",
                "--level", "2"},
               o);
  EXPECT_EQ(o.mode, "crd");
  EXPECT_EQ(o.table, "t.csv");
  EXPECT_EQ(o.columns, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(o.timing);
  EXPECT_EQ(o.level, 2);
}

// Each case: the arguments and the message of the usage line.
TEST(FlagTable, RefusesWithTheUsageMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--bogus", "1"}, "opção desconhecida: --bogus"},
      {{"--bogus"}, "opção desconhecida: --bogus"},
      {{"--table"}, "falta o valor de --table"},
      {{"--level", "3"}, "--level espera 1 ou 2: 3"},
      {{"crd", "rcbd"}, "argumento a mais: rcbd"},
      // A switch takes no value: what follows is an argument of its own.
      {{"--timing", "x", "y"}, "argumento a mais: y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    Options o;
    try {
      Table().Read(c.args, o);
      ADD_FAILURE() << "accepted";
    } catch (const FlagError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(FlagTable, HelpIsTheRowsInOrder) {
  EXPECT_EQ(Table().Help(), "--table ARQUIVO  a tabela.\n--timing  tempos.\n");
  const auto docs = Table().Docs();
  ASSERT_EQ(docs.size(), 4u);
  EXPECT_EQ(docs[1].name, "--column");
  EXPECT_EQ(docs[1].value, "NOME");
  EXPECT_EQ(docs[2].value, "");
}

// Every subcommand's help names exactly the flags its table reads (the prose may
// speak of --help, --rtf and --json, which main takes), so a flag cannot be documented and
// not read, nor read and left out of the help, the manual page and the completion.
TEST(BatchCommands, HelpAndTableNameTheSameFlags) {
  const std::regex flag("--[a-z][a-z0-9-]*");
  std::set<std::string> names;
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(names.insert(c.name).second) << "twice in the table";
    std::set<std::string> table;
    for (const FlagDoc& f : c.flags) {
      EXPECT_TRUE(table.insert(f.name).second) << f.name << " twice";
    }
    std::set<std::string> help;
    for (auto it = std::sregex_iterator(c.help.begin(), c.help.end(), flag);
         it != std::sregex_iterator(); ++it) {
      if (it->str() != "--help" && it->str() != "--rtf" && it->str() != "--json") {
        help.insert(it->str());
      }
    }
    EXPECT_EQ(help, table);
    EXPECT_FALSE(c.synopsis.empty());
    ASSERT_TRUE(c.run);
  }
  EXPECT_TRUE(std::is_sorted(Commands().begin(), Commands().end(),
                             [](const Command& a, const Command& b) { return a.name < b.name; }));
}

}  // namespace
}  // namespace ondrel::cli
