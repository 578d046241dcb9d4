#include <resource/resource.h>

#include <cstdio>
#include <string_view>

// Prints every message of a compiled message file with its number, then reads
// number 0 both ways: read_messages [FILE], FILE being demo.msg when not given.
int main(int argc, char** argv) {
    const velkrc::LoadResult loaded = velkrc::load_resource_file(argc > 1 ? argv[1] : "demo.msg");
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str()); // "demo.msg: ..." names the fault
        return 1;
    }
    const velkrc::ResourceFile& file = *loaded.file;
    for (const velkrc::Entry& entry : velkrc::entries(file)) {
        const std::string_view text = velkrc::message_text(file, entry).value_or("");
        // '?': the first record, whose number the bytes do not fix (see Entry).
        std::printf("%u%s: %.*s%s", unsigned{entry.number}, entry.ambiguous ? "?" : "",
                    int(text.size()), text.data(), text.ends_with('\n') ? "" : "\n");
    }
    // An unused number has no entry, yet its slot holds 0: read by slot, as an
    // application reads the file, it gives the first record.
    const std::string_view zero = velkrc::message_text_by_slot(file, 0).value_or("");
    std::printf("0 is %s; by slot it reads %.*s", velkrc::find_entry(file, 0) ? "used" : "unused",
                int(zero.size()), zero.data());
}
