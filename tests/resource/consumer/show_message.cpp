// Prints message NUMBER of a compiled message file: show_message FILE NUMBER.
#include <cstdio>
#include <cstdlib>
#include <resource/resource.h>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    ResourceFile file;
    std::string error;
    if (!load_resource_file(file, argv[1], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string_view text;
    if (!message_text(file, static_cast<uint16_t>(std::atoi(argv[2])), text)) return 1;
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    return 0;
}
