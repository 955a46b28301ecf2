#include "table/spreadsheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "table/file_access.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

// A fresh private file for `write`, removed however the save ends.
class ScratchFile {
 public:
  ScratchFile(const std::string& pattern, int mode, const std::string& target) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
      throw SpreadsheetError("não foi possível criar um arquivo temporário para \"" + target +
                             "\": " + SystemErrorText(errno));
    // mkstemp makes the file private.
    if (mode >= 0) ::fchmod(fd, static_cast<mode_t>(mode));
    ::close(fd);
    path_ = name.data();
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The writers given to WriteFileAtomically need a file they can seek in (a ZIP's
// directory is written last), which a pipe or a device is not: the bytes are made
// in a private file of the system's temporary folder and then copied through.
void WriteThrough(const std::string& path, const std::function<void(const std::string&)>& write) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  const ScratchFile scratch((folder / "ondrel-XXXXXX").string(), -1, path);
  write(scratch.Path());
  try {
    FileReader in(scratch.Path());
    AtomicFileWriter out(path);
    std::vector<char> chunk(std::size_t{1} << 20);
    for (std::uint64_t left = in.Size(); left > 0;) {
      const std::size_t n = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
      in.Read(chunk.data(), n);
      out.Write(chunk.data(), n);
      left -= n;
    }
    out.Commit();
  } catch (const TableFileError& e) {
    throw SpreadsheetError(e.what());
  }
}

}  // namespace

void WriteFileAtomically(const std::string& requested,
                         const std::function<void(const std::string&)>& write) {
  SaveRoute route = SaveRoute::Replace;
  try {
    route = SaveRouteOf(requested);
  } catch (const TableFileError& e) {
    throw SpreadsheetError(e.what());
  }
  if (route == SaveRoute::WriteThrough) {
    WriteThrough(requested, write);
    return;
  }
  // Through a symbolic link to the file it names, with the permissions of the file
  // replaced, as the table files are saved.
  const std::string path = SaveTarget(requested);
  const ScratchFile temp(path + ".tmp-XXXXXX", SaveMode(path), path);
  write(temp.Path());
  const int sync = ::open(temp.Path().c_str(), O_RDONLY | O_CLOEXEC);
  if (sync >= 0) {
    ::fsync(sync);
    ::close(sync);
  }
  if (std::rename(temp.Path().c_str(), path.c_str()) != 0)
    throw SpreadsheetError("não foi possível gravar \"" + path + "\": " + SystemErrorText(errno));
}

}  // namespace ondrel
