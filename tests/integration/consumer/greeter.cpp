// Prints message 1 of the message file named on the command line.
#include <cstdio>
#include <resource/resource.h>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const velkrc::LoadResult loaded = velkrc::load_resource_file(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        return 1;
    }
    const auto text = velkrc::message_text_by_slot(*loaded.file, 1);
    if (!text) return 1;
    std::printf("%.*s\n", static_cast<int>(text->size()), text->data());
    return 0;
}
