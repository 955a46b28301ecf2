#pragma once

// Running ondrel-batch from a test, for the golden-report tests. ONDREL_BATCH and
// ONDREL_EXAMPLES come from the test target's compile definitions.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace ondrel::test {

struct BatchResult {
  int status = -1;
  std::string out;
};

// Runs ondrel-batch in `folder`, so the report names the files as given; standard
// error is dropped.
inline BatchResult RunBatchIn(const std::string& folder, const std::string& args) {
  const std::string command =
      std::string("cd '") + folder + "' && '" + ONDREL_BATCH + "' " + args + " 2>/dev/null";
  BatchResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The same in the examples folder.
inline BatchResult RunBatchInExamples(const std::string& args) {
  return RunBatchIn(ONDREL_EXAMPLES, args);
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace ondrel::test
