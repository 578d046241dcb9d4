// Prints message NUMBER of a compiled message file: show_message FILE NUMBER.
// Exits with 1 when the file does not load or the number is unused.
#include <cstdio>
#include <cstdlib>
#include <resource/resource.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const velkrc::LoadResult loaded = velkrc::load_resource_file(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        return 1;
    }
    const auto number = static_cast<uint16_t>(std::atoi(argv[2]));
    const auto entry = velkrc::find_entry(*loaded.file, number);
    if (!entry) return 1;
    const auto text = velkrc::message_text(*loaded.file, *entry);
    if (!text) return 1;
    std::printf("%.*s\n", static_cast<int>(text->size()), text->data());
    return 0;
}
