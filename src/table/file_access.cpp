/*
 * Wraps POSIX file calls into saves that either complete or leave the old file alone, and into
 * reads of whole files. A save first asks SaveRouteOf whether the target can be replaced;
 * AtomicFileWriter then gathers the bytes in one buffer, and Commit must be called last to put the
 * file in place, since the destructor discards an uncommitted temporary file. Reads go through
 * FileReader, which fixes the size at opening. FileBytes borrows its descriptor to map a large
 * file and has it copy a small one into memory.
 */
#include "table/file_access.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "table/bulk_memory.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

// Gives "." for "a.csv", "/" for "/a.csv" and "/x/y" for "/x/y/a.csv", so the result can always be
// opened as a folder.
std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

[[noreturn]] void Fail(const std::string& what, int err) {
  throw TableFileError(what + ": " + SystemErrorText(err));
}

}  // namespace

std::string SystemErrorText(int err) {
  // On Linux EWOULDBLOCK has the value of EAGAIN, and ENOTSUP that of EOPNOTSUPP, so adding either
  // as a case of its own would not compile.
  switch (err) {
    case ENOENT:
      return "o arquivo ou a pasta não existe";
    case EACCES:
    case EPERM:
      return "permissão negada";
    case ENOSPC:
      return "não há espaço livre no disco";
    case EDQUOT:
      return "a cota de disco foi excedida";
    case EFBIG:
      return "o arquivo excede o tamanho permitido";
    case EROFS:
      return "o sistema de arquivos só permite leitura";
    case EISDIR:
      return "o caminho é uma pasta";
    case ENOTDIR:
      return "uma parte do caminho não é uma pasta";
    case ENAMETOOLONG:
      return "o nome do arquivo é longo demais";
    case EIO:
      return "erro de entrada e saída no dispositivo";
    case EMFILE:
    case ENFILE:
      return "arquivos abertos demais";
    case ENOMEM:
      return "memória insuficiente";
    case ELOOP:
      return "ligações simbólicas demais no caminho (um ciclo de ligações?)";
    case EEXIST:
      return "o arquivo já existe";
    case ENXIO:
    case ENODEV:
      return "o dispositivo não existe ou não está pronto";
    case EBUSY:
    case ETXTBSY:
      return "o arquivo está em uso";
    case EPIPE:
      return "o leitor do canal (pipe) foi fechado";
    case ENOTEMPTY:
      return "a pasta não está vazia";
    case EXDEV:
      return "origem e destino estão em sistemas de arquivos diferentes";
    case ESPIPE:
      return "o arquivo não permite posicionamento (canal ou dispositivo)";
    case EINVAL:
      return "operação inválida para este arquivo";
    case EAGAIN:
      return "recurso temporariamente indisponível";
    case EBADF:
      return "descritor de arquivo inválido";
    case EOPNOTSUPP:
      return "operação não suportada por este sistema de arquivos";
    case ETIMEDOUT:
      return "tempo de espera esgotado";
    default:
      return "erro do sistema " + std::to_string(err) + " (" + std::strerror(err) + ")";
  }
}

std::string SaveTarget(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  // Renaming over the link would replace it by a plain file and leave the file it
  // names as it was. weakly_canonical resolves the links also when the last one
  // points to a file not yet written.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved.string();
}

int SaveMode(const std::string& target) {
  struct stat st {};
  // The mask 07777 keeps the set-user, set-group and sticky bits along with the nine permission
  // bits, and drops the file type.
  if (::stat(target.c_str(), &st) == 0) return static_cast<int>(st.st_mode & 07777);
  // The mask can only be read by setting another one, so the second call puts it back. A mask of
  // 022 gives a new file 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<int>(0666 & ~mask);
}

SaveRoute SaveRouteOf(const std::string& path) {
  // stat follows every link, /dev/stdout's magic one to a pipe included.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A cycle of links names no file to replace; renaming over it would only break
    // the cycle's first link.
    if (errno == ELOOP) Fail("não foi possível gravar \"" + path + "\"", ELOOP);
    // Any other failure, a name not yet taken above all, counts as replaceable; creating the
    // temporary file then reports a folder that is absent or closed to writing.
    return SaveRoute::Replace;
  }
  if (S_ISDIR(st.st_mode)) Fail("não foi possível gravar \"" + path + "\"", EISDIR);
  return S_ISREG(st.st_mode) ? SaveRoute::Replace : SaveRoute::WriteThrough;
}

AtomicFileWriter::AtomicFileWriter(std::string target) {
  buffer_.reserve(kBufferBytes);
  if (SaveRouteOf(target) == SaveRoute::WriteThrough) {
    // The name as given: a magic link such as /dev/stdout reopens what it stands for,
    // which its resolved path would not.
    target_ = std::move(target);
    // Opening a named pipe can wait for its reader, and a signal may interrupt that wait. O_NOCTTY
    // keeps a terminal target from becoming the process's controlling terminal.
    do {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) Fail("não foi possível gravar \"" + target_ + "\"", errno);
    return;
  }
  target_ = SaveTarget(target);
  mode_ = SaveMode(target_);
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  // For "/x/a.fdt" the pattern is "/x/.a.fdt.XXXXXX", hidden by its leading point.
  std::string pattern = Folder(target_) + "/." +
                        target_.substr(target_.find_last_of('/') == std::string::npos
                                           ? 0
                                           : target_.find_last_of('/') + 1) +
                        ".XXXXXX";
  // mkstemp writes the name it chose over the X's, so the pattern becomes the real path and is
  // kept only after success.
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0)
    Fail("não foi possível criar um arquivo temporário em \"" + Folder(target_) + "\"", errno);
  temp_ = pattern;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  // An empty temp_ means the bytes were written through, and there is no file to remove.
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  // Small pieces gather until the next would pass 1 MiB. With 1,048,000 bytes waiting, 1,000 more
  // would make 1,049,000, above 1,048,576, so the buffer goes out first and the new piece starts
  // it again.
  if (buffer_.size() + size <= kBufferBytes) {
    buffer_.append(p, size);
    return;
  }
  Flush();
  // A piece as large as the buffer skips it and saves a copy. The flush above has to come first,
  // or these bytes would overtake the ones waiting.
  if (size >= kBufferBytes) {
    while (size > 0) {
      const ssize_t n = ::write(fd_, p, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("falha ao gravar \"" + target_ + "\"", errno);
      }
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return;
  }
  buffer_.append(p, size);
}

void AtomicFileWriter::Flush() {
  const char* p = buffer_.data();
  std::size_t size = buffer_.size();
  // write may take only part of the bytes, so the loop goes on from where it stopped.
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("falha ao gravar \"" + target_ + "\"", errno);
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void AtomicFileWriter::Commit() {
  Flush();
  if (temp_.empty()) {
    // Written through: a pipe or a terminal has nothing to sync, only the close can
    // still report a failure.
    const int fd = fd_;
    // The descriptor is given up before closing, so that the destructor does not close the same
    // number again if this throws.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail("falha ao gravar \"" + target_ + "\"", errno);
    committed_ = true;
    return;
  }
  // mkstemp creates the file readable and writable by its owner only; the target's permissions are
  // set before the rename, so the file never appears under its final name with the wrong ones.
  if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) {
    Fail("falha ao gravar \"" + target_ + "\"", errno);
  }
  // The contents must reach the disk before the rename, or a crash could leave the target's name
  // on an incomplete file.
  if (::fsync(fd_) != 0) Fail("falha ao gravar \"" + target_ + "\"", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("falha ao gravar \"" + target_ + "\"", errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail("não foi possível substituir \"" + target_ + "\"", errno);
  }
  // From here the temporary name no longer exists, so the destructor must not unlink it.
  committed_ = true;
  // Make the rename itself durable.
  const int dir = ::open(Folder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is ignored: the new file is already in place.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  AtomicFileWriter file(path);
  file.Write(bytes.data(), bytes.size());
  file.Commit();
}

FileReader::FileReader(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) Fail("não foi possível abrir \"" + path + "\"", errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("não foi possível ler \"" + path + "\"", errno);
  // A folder can be opened for reading without error, so it has to be refused by its type.
  if (S_ISDIR(st.st_mode)) Fail("não foi possível abrir \"" + path + "\"", EISDIR);
  size_ = static_cast<std::uint64_t>(st.st_size);
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

void FileReader::Read(void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("falha na leitura do arquivo", errno);
    }
    // A zero result means the end of the file, reached here if the file shrank after its size was
    // taken.
    if (n == 0) throw TableFileError("o arquivo terminou antes do esperado");
    p += n;
    size -= static_cast<std::size_t>(n);
    position_ += static_cast<std::uint64_t>(n);
  }
}

// Reads the length recorded at opening; bytes appended meanwhile are left out.
std::string ReadWholeFile(const std::string& path) {
  FileReader reader(path);
  std::string bytes;
  bytes.resize(reader.Size());
  if (!bytes.empty()) reader.Read(bytes.data(), bytes.size());
  return bytes;
}

FileBytes::FileBytes(const std::string& path) {
  FileReader file(path);
  // Half the range of size_t is the largest distance a pointer difference can express.
  if (file.Size() > std::numeric_limits<std::size_t>::max() / 2) {
    throw TableFileError("o arquivo é grande demais");
  }
  size_ = static_cast<std::size_t>(file.Size());
  constexpr std::size_t kMapFrom = std::size_t{16} << 20;
  if (size_ >= kMapFrom) {
    // The mapping outlives the descriptor, which closes with the local reader. If mapping fails,
    // the code falls through to an ordinary read.
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Descriptor(), 0);
    if (p != MAP_FAILED) {
      ::madvise(p, size_, MADV_SEQUENTIAL);
      mapped_ = p;
      data_ = static_cast<const char*>(p);
      return;
    }
  }
  // The memory starts uninitialised, which is sound because Read either fills every byte or
  // throws.
  owned_ = std::make_unique_for_overwrite<char[]>(size_);
  if (size_ > 0) file.Read(owned_.get(), size_);
  data_ = owned_.get();
}

void FileBytes::Release(std::string_view done) const {
  if (mapped_ == nullptr || done.data() < data_ || done.data() + done.size() > data_ + size_)
    return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Only pages lying wholly inside the stretch are dropped, since a shared page may hold unread
  // bytes. With 4096-byte pages, a stretch from 5000 to 13000 rounds to 8192 and 12288, which
  // frees one page; a stretch within a single page frees none.
  const auto begin = (reinterpret_cast<std::uintptr_t>(done.data()) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(done.data()) + done.size()) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

FileBytes::~FileBytes() {
  if (mapped_ != nullptr) ::munmap(mapped_, size_);
}

}  // namespace ondrel
