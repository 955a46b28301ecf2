/*
 * Reads and writes ZIP containers through libzip, turning its failures into SpreadsheetError. Both
 * kinds of read share one path that finds the entry, checks its size, then decompresses it in
 * chunks, passing XML through a blank squeezer on the way. Writing only registers buffers with
 * libzip, and the container is produced when the writer is closed. Each class owns one libzip
 * handle, which its destructor discards if it is still open.
 */
#include "table/zip_archive.h"

#include <zip.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "table/spreadsheet_common.h"
#include "table/xml_blanks.h"

namespace ondrel {

namespace {

// The default case also serves ZIP_ER_INCONS, the code the ZipReader constructor substitutes when
// the file exists after all.
std::string OpenFailure(int code) {
  switch (code) {
    case ZIP_ER_NOENT:
      return "o arquivo não foi encontrado";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
      return "não foi possível ler o arquivo";
    case ZIP_ER_MEMORY:
      return "memória insuficiente";
    default:
      return "o arquivo não é um contêiner ZIP válido ou está danificado";
  }
}

}  // namespace

ZipReader::ZipReader(const std::string& path) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive_ == nullptr) {
    // The library also says "no such file" for an entry whose size fields are
    // broken; a file that is there is a damaged one.
    std::error_code ec;
    // With ec, exists() returns false on an error instead of throwing, so the code then stays
    // ZIP_ER_NOENT.
    if (code == ZIP_ER_NOENT && std::filesystem::exists(path, ec)) code = ZIP_ER_INCONS;
    throw SpreadsheetError(OpenFailure(code));
  }
}

ZipReader::~ZipReader() {
  if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipReader::Has(const std::string& name, bool ignoreCase) const {
  return zip_name_locate(archive_, name.c_str(), ignoreCase ? ZIP_FL_NOCASE : 0) >= 0;
}

std::string ZipReader::Read(const std::string& name, std::uint64_t maxBytes,
                            bool ignoreCase) const {
  return ReadEntry(name, maxBytes, ignoreCase, false);
}

std::string ZipReader::ReadXml(const std::string& name, std::uint64_t maxBytes,
                               bool ignoreCase) const {
  return ReadEntry(name, maxBytes, ignoreCase, true);
}

std::string ZipReader::ReadEntry(const std::string& name, std::uint64_t maxBytes, bool ignoreCase,
                                 bool squeezeBlanks) const {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ignoreCase ? ZIP_FL_NOCASE : 0);
  if (index < 0) throw SpreadsheetError("o arquivo não contém \"" + name + "\"");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0)
    throw SpreadsheetError("a entrada \"" + name + "\" está danificada");
  // The shift rounds the limit down to whole MiB: 268435456 >> 20 shows 256.
  const std::string tooLarge = "\"" + name + "\" é grande demais para ser lido (mais de " +
                               std::to_string(maxBytes >> 20) +
                               " MB descompactados; arquivo danificado ou malicioso)";
  // Without the valid bit st.size means nothing; such an entry is held to the limit only by the
  // running count below.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > maxBytes) throw SpreadsheetError(tooLarge);
  // The deleter closes the entry on every way out, including the throws inside the loop.
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(archive_));
    if (code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_NOPASSWD)
      throw SpreadsheetError("o arquivo está protegido por senha");
    throw SpreadsheetError("a entrada \"" + name + "\" não pode ser lida (arquivo danificado)");
  }
  std::string data;
  // The size the header claims is only reserved for a part kept whole: a squeezed
  // one may be far smaller.
  if ((st.valid & ZIP_STAT_SIZE) && !squeezeBlanks) data.reserve(static_cast<std::size_t>(st.size));
  // Holds a reference to data and appends to it, so data must be declared first and outlive it.
  XmlBlankSqueezer squeezer(data);
  std::uint64_t total = 0;
  char chunk[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) throw SpreadsheetError("a entrada \"" + name + "\" está danificada ou truncada");
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // Counts decompressed bytes before they are stored. With a limit of 100000 and full chunks,
    // 65536 passes and 131072 throws before the second chunk is appended.
    if (total > maxBytes) throw SpreadsheetError(tooLarge);
    if (squeezeBlanks) {
      squeezer.Add(std::string_view(chunk, static_cast<std::size_t>(got)));
    } else {
      data.append(chunk, static_cast<std::size_t>(got));
    }
  }
  if (squeezeBlanks) squeezer.Finish();
  return data;
}

ZipWriter::ZipWriter(const std::string& path) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive_ == nullptr) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    // Copied into a string because the text belongs to err, which is released next.
    const std::string why = zip_error_strerror(&err);
    zip_error_fini(&err);
    throw SpreadsheetError("não foi possível criar o arquivo (" + why + ")");
  }
}

ZipWriter::~ZipWriter() {
  // Reached with an open handle when Close() was not called or failed; the pending entries are
  // dropped while buffers_ still exists.
  if (archive_ != nullptr) zip_discard(archive_);
}

void ZipWriter::AddStored(const std::string& name, std::string data) {
  Add(name, std::move(data), false, 0);
}

void ZipWriter::AddDeflated(const std::string& name, std::string data, int level) {
  Add(name, std::move(data), true, level);
}

void ZipWriter::Add(const std::string& name, std::string data, bool deflate, int level) {
  buffers_.push_back(std::move(data));
  // The address is taken after the move, since moving a short string can place its characters
  // elsewhere.
  const std::string& buf = buffers_.back();
  // The final 0 leaves the memory owned by buffers_; libzip must not free it.
  zip_source_t* src = zip_source_buffer(archive_, buf.data(), buf.size(), 0);
  if (src == nullptr) throw SpreadsheetError("memória insuficiente");
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), src, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // libzip takes over the source only when the add succeeds, so here it must be released by
    // hand.
    zip_source_free(src);
    throw SpreadsheetError(std::string("não foi possível gravar \"") + name + "\" (" +
                           zip_strerror(archive_) + ")");
  }
  const auto i = static_cast<zip_uint64_t>(index);
  zip_set_file_compression(archive_, i, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                           static_cast<zip_uint32_t>(level));
  zip_file_set_mtime(archive_, i, std::time(nullptr), 0);
}

void ZipWriter::Close() {
  if (zip_close(archive_) != 0) {
    const std::string why = zip_strerror(archive_);
    throw SpreadsheetError("não foi possível gravar o arquivo (" + why + ")");
  }
  // A successful zip_close has freed the handle, and null keeps the destructor from discarding it
  // again. No entry may be added, nor Close() called, after this.
  archive_ = nullptr;
}

}  // namespace ondrel
