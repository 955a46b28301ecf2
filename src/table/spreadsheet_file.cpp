#include "table/spreadsheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "table/spreadsheet_common.h"

namespace ondrel {

namespace {

mode_t CurrentUmask() {
  const mode_t m = umask(0);
  umask(m);
  return m;
}

}  // namespace

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const std::string&)>& write) {
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0)
    throw SpreadsheetError("não foi possível criar o arquivo \"" + path + "\" (" +
                           std::strerror(errno) + ")");
  // mkstemp makes the file private; give it the permissions of an ordinary new file.
  fchmod(fd, 0666 & ~CurrentUmask());
  close(fd);
  const std::string temp(name.data());
  try {
    write(temp);
    const int sync = open(temp.c_str(), O_RDONLY);
    if (sync >= 0) {
      fsync(sync);
      close(sync);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
      throw SpreadsheetError("não foi possível gravar \"" + path + "\" (" + std::strerror(errno) +
                             ")");
  } catch (...) {
    std::remove(temp.c_str());
    throw;
  }
}

}  // namespace ondrel
