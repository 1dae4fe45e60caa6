// Writing zip files for the reading tests.

#include "source/zip_files.h"

#include <zip.h>

#include <stdexcept>

namespace qb::testing {
namespace {

// Makes zip files in two ways: write_zip has libzip build a proper archive on disk, while
// forged_zip lays out the records by hand in a string, so that the size recorded for a part can
// differ from what its data unpacks to. The hand-made form writes local headers with their data
// first, then the central directory pointing back at them, then the end record. The numbers go
// through put16 and put32, which add the low byte first, as the format requires.
void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Low half first: 0x04034b50 comes out as the bytes 50 4B 03 04.
void put32(std::string& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

void write_zip(const std::filesystem::path& file, const ZipParts& parts) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open failed");
  for (const auto& [name, bytes] : parts) {
    // With 0 as the last argument libzip neither copies nor frees the bytes. They are read when
    // the archive is closed, so parts must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0) {
      zip_discard(archive);
      throw std::runtime_error("zip_file_add failed");
    }
  }
  // The file is written at this point, so write errors show up here. After a failed close the
  // archive is still open and has to be discarded.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("zip_close failed");
  }
}

std::string forged_zip(std::string_view name, std::uint32_t recorded_size, std::string_view data) {
  return forged_zip({ForgedPart{std::string(name), recorded_size, std::string(data)}});
}

// Data is stored as given under the deflate method, so callers must pass bytes that are already
// compressed. The checksum is written as 0, whatever the data.
std::string forged_zip(const std::vector<ForgedPart>& parts) {
  constexpr std::uint16_t version = 20;
  constexpr std::uint16_t deflated = 8;
  std::string zip;
  std::vector<std::uint32_t> offsets;
  // Local file headers, each followed by its data.
  for (const ForgedPart& part : parts) {
    // Noted before the header is added, so it is where the header starts. A first part with a
    // one-byte name and 5 bytes of data takes 30 + 1 + 5 = 36 bytes, and the second part's offset
    // is 36.
    offsets.push_back(static_cast<std::uint32_t>(zip.size()));
    put32(zip, 0x04034b50);
    put16(zip, version);
    put16(zip, 0);  // flags
    put16(zip, deflated);
    put16(zip, 0);     // time
    put16(zip, 0x21);  // date: 1980-01-01
    put32(zip, 0);     // CRC-32
    put32(zip, static_cast<std::uint32_t>(part.data.size()));
    put32(zip, part.recorded_size);
    put16(zip, static_cast<std::uint16_t>(part.name.size()));
    put16(zip, 0);  // extra field length
    zip += part.name;
    zip += part.data;
  }
  // The central directory, one entry a part.
  const auto directory_offset = static_cast<std::uint32_t>(zip.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const ForgedPart& part = parts[i];
    put32(zip, 0x02014b50);
    put16(zip, version);  // made by
    put16(zip, version);  // needed
    put16(zip, 0);
    put16(zip, deflated);
    put16(zip, 0);
    put16(zip, 0x21);
    put32(zip, 0);
    put32(zip, static_cast<std::uint32_t>(part.data.size()));
    // Repeats the size from the local header, so both records tell a reader the same, even when it
    // is untrue.
    put32(zip, part.recorded_size);
    put16(zip, static_cast<std::uint16_t>(part.name.size()));
    put16(zip, 0);  // extra
    put16(zip, 0);  // comment
    put16(zip, 0);  // disk
    put16(zip, 0);  // internal attributes
    put32(zip, 0);  // external attributes
    put32(zip, offsets[i]);
    zip += part.name;
  }
  // Taken before the end record is added, so it covers the directory entries alone: 46 bytes and
  // the name for each.
  const auto directory_size = static_cast<std::uint32_t>(zip.size()) - directory_offset;
  // End of central directory.
  const auto count = static_cast<std::uint16_t>(parts.size());
  put32(zip, 0x06054b50);
  put16(zip, 0);
  put16(zip, 0);
  put16(zip, count);
  put16(zip, count);
  put32(zip, directory_size);
  put32(zip, directory_offset);
  put16(zip, 0);
  return zip;
}

}  // namespace qb::testing
