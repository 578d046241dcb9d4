#pragma once
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "compiler/indexed_file.h"
#include "tests/script/script_fixture.h"

// A script folder with one IndexedFile record, and the bytes a finished file
// must hold, built from words and bytes.
class IndexedTest : public ScriptTest {
  protected:
    IndexedFile& file() { return *file_; }

    std::string disk_bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::unique_ptr<IndexedFile> file_ = std::make_unique<IndexedFile>();
};

// Little-endian 16-bit words, as every field of the files is written.
inline std::string words(std::initializer_list<unsigned> values) {
    std::string bytes;
    for (unsigned v : values) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8 & 0xFF));
    }
    return bytes;
}
