#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The private folder of one fuzzing process: made at the first entry under
// /dev/shm (or $TMPDIR, or /tmp) and removed with its contents at exit. The
// compiler writes its outputs into the working folder, so a run enters it with
// chdir and leaves it afterwards: libFuzzer's own relative paths stay valid.
// TMPDIR points at it as well, for the compiler's temporary data files.
void enter_scratch_folder();
void leave_scratch_folder();

std::vector<std::string> scratch_entries();
std::vector<uint8_t> read_scratch_file(const std::string& name);
void write_scratch_file(const std::string& name, const uint8_t* data, size_t size);
void empty_scratch_folder();
