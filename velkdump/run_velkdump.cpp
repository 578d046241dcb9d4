#include "velkdump/run_velkdump.h"

#include <string>
#include <string_view>
#include <vector>

#include "velkdump/dump_sections.h"
#include "velkdump/dump_texts.h"

namespace {

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusFileFailed = 1;
inline constexpr int kStatusUsage = 2;

// Splits the arguments into file names; -1 when done already (help printed,
// or an error reported), else the status to go on with.
int collect_files(int argc, const char* const* argv, std::vector<const char*>& files,
                  std::FILE* out, std::FILE* err) {
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && arg == "-h") {
            std::fputs(kUsage, out);
            return kStatusOk;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(err, kErrUnknownOption, argv[i]);
            std::fputs(kUsage, err);
            return kStatusUsage;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fputs(kErrNoFiles, err);
        std::fputs(kUsage, err);
        return kStatusUsage;
    }
    return -1;
}

} // namespace

int run_velkdump(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    std::vector<const char*> files;
    if (const int status = collect_files(argc, argv, files, out, err); status >= 0) return status;
    std::string sections;
    int status = kStatusOk;
    for (const char* path : files) {
        std::string error;
        if (!dump_file_section(path, sections, error)) {
            std::fprintf(err, kErrFileLine, error.c_str());
            status = kStatusFileFailed;
        }
    }
    // A script needs at least one section: with none, print nothing at all.
    if (!sections.empty()) {
        std::fputs("begin\n", out);
        std::fputs(sections.c_str(), out);
        std::fputs("end\n", out);
    }
    return status;
}
