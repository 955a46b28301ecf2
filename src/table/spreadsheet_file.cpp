#include "table/spreadsheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "table/file_access.h"
#include "table/spreadsheet_common.h"

namespace ondrel {

void WriteFileAtomically(const std::string& requested,
                         const std::function<void(const std::string&)>& write) {
  // Through a symbolic link to the file it names, with the permissions of the file
  // replaced, as the table files are saved.
  const std::string path = SaveTarget(requested);
  const int mode = SaveMode(path);
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0)
    throw SpreadsheetError("não foi possível criar o arquivo \"" + path + "\" (" +
                           std::strerror(errno) + ")");
  // mkstemp makes the file private.
  fchmod(fd, static_cast<mode_t>(mode));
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
