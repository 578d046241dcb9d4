// Prints message 1 of the message file named on the command line.
#include <cstdio>
#include <resource/resource.h>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    ResourceFile file;
    std::string error;
    if (!load_resource_file(file, argv[1], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string_view text;
    if (!message_text(file, 1, text)) return 1;
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    return 0;
}
