#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ondrel {

// The Portuguese text of an operating-system error number.
std::string SystemErrorText(int err);

// Where a save to `path` must land: the file a symbolic link points to (through
// any chain of links), so that the link stays a link; `path` itself otherwise.
std::string SaveTarget(const std::string& path);
// The permissions a save gives the file: those of the file it replaces, or 0666
// less the user's mask for a new one.
int SaveMode(const std::string& target);

// How a save reaches its target. A regular file (or a name not yet taken) is
// replaced whole through a temporary file. Anything else that is not a folder (a
// terminal or /dev/null, a pipe, /dev/stdout, a symbolic link to one of them) is
// written to as it is: renaming a file over it would replace the system's node
// and nothing would reach the reader. A folder is refused.
enum class SaveRoute { Replace, WriteThrough };
// Throws TableFileError (in Portuguese) for a folder.
SaveRoute SaveRouteOf(const std::string& path);

// Writes a file so that, whatever happens, the target holds either its old contents
// or the complete new ones: the bytes go to a temporary file beside the target,
// which is flushed to disk and then renamed over it. Destroying the writer before
// Commit() removes the temporary file and leaves the target untouched. A target
// that is not a regular file (see SaveRoute) gets the bytes directly. Failures
// throw TableFileError with the reason.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(const void* data, std::size_t size);
  void Commit();

 private:
  void Flush();

  std::string target_;
  std::string temp_;  // empty when writing through
  int fd_ = -1;
  int mode_ = 0;
  std::string buffer_;
  bool committed_ = false;
};

// Saves `bytes` as the whole file at `path` through AtomicFileWriter.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// A whole file opened for reading, with its size known up front, read in pieces.
class FileReader {
 public:
  explicit FileReader(const std::string& path);  // throws TableFileError
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  std::uint64_t Size() const { return size_; }
  // Reads exactly `size` bytes; throws TableFileError when the file ends first.
  void Read(void* data, std::size_t size);
  std::uint64_t Position() const { return position_; }
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

// The whole contents of a file (for text formats); throws TableFileError.
std::string ReadWholeFile(const std::string& path);

// A whole file's bytes for the text readers. A large file is mapped read-only
// (no copy, no fresh memory to clear: hundreds of megabytes of a large CSV); a
// small one is read into memory. Throws TableFileError.
class FileBytes {
 public:
  explicit FileBytes(const std::string& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::string_view Bytes() const { return {data_, size_}; }
  // Tells that `done`, a stretch of Bytes(), has been read: a mapped file's pages
  // there leave the process's memory (a later look at them reads them again from
  // the file). Nothing happens to bytes read into memory or outside Bytes().
  void Release(std::string_view done) const;

 private:
  std::unique_ptr<char[]> owned_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapped_ = nullptr;
};

}  // namespace ondrel
