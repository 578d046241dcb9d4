#include "velkdump/run_velkdump.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "resource/resource_file.h"
#include "velkdump/dump_sections.h"
#include "velkdump/dump_texts.h"
#include "velkdump/output_file.h"
#include "velkdump/script_text.h"

namespace {

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusFailed = 1;
inline constexpr int kStatusUsage = 2;
inline constexpr int kOptionVersion = 256; // no short form

struct Options {
    std::vector<const char*> files;
    const char* output = nullptr; // nullptr: standard output
};

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kOptionVersion},
    {"output", required_argument, nullptr, 'o'},
    {nullptr, 0, nullptr, 0},
};

int usage_error(std::FILE* err) {
    std::fputs(kUsage, err);
    return kStatusUsage;
}

// Reads the options into `options`; -1 to go on, else the status to exit with
// (help or version printed, or a wrong command line reported).
int parse_options(int argc, const char* const* argv, Options& options, std::FILE* out,
                  std::FILE* err) {
    // getopt_long may reorder its argument list: it gets a copy of it.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(const_cast<char*>(argv[i]));
    args.push_back(nullptr);
    optind = 0; // start afresh, also on a second call in one process
    opterr = 0; // the messages below take its place
    for (;;) {
        const int option = getopt_long(argc, args.data(), ":ho:", kLongOptions, nullptr);
        if (option == -1) break;
        switch (option) {
        case 'h': std::fputs(kUsage, out); return kStatusOk;
        case kOptionVersion: std::fprintf(out, kVersion, VELKRC_VERSION); return kStatusOk;
        case 'o': options.output = optarg; break;
        case ':': std::fprintf(err, kErrNeedsArgument, args[optind - 1]); return usage_error(err);
        default:
            if (optopt != 0) {
                std::fprintf(err, kErrUnknownLetter, optopt);
            } else {
                std::fprintf(err, kErrUnknownOption, args[optind - 1]);
            }
            return usage_error(err);
        }
    }
    for (int i = optind; i < argc; ++i)
        options.files.push_back(args[i]);
    if (options.files.empty()) {
        std::fputs(kErrNoFiles, err);
        return usage_error(err);
    }
    return -1;
}

const char* stdin_file_name(velkrc::FileKind kind) {
    switch (kind) {
    case velkrc::FileKind::message: return kStdinMessageFile;
    case velkrc::FileKind::menu: return kStdinMenuFile;
    case velkrc::FileKind::color: return kStdinColorFile;
    }
    return kStdinMessageFile;
}

// Appends the section of one named file; false after reporting why it has none.
bool add_section(const char* path, std::FILE* in, std::string& sections, std::FILE* err) {
    const bool from_stdin = std::string_view(path) == "-";
    const velkrc::LoadResult loaded = from_stdin ? velkrc::load_resource_stream(in, kStdinName)
                                                 : velkrc::load_resource_file(path);
    std::string error = loaded.error;
    if (loaded) {
        const std::string_view name =
            from_stdin ? stdin_file_name(loaded.file->kind) : base_name(path);
        if (dump_section(*loaded.file, name, sections, error)) return true;
    }
    std::fprintf(err, kErrFileLine, error.c_str());
    return false;
}

// As add_section, noting the file among the inputs that -o may name.
bool add_file(const char* path, std::FILE* in, std::string& sections,
              std::vector<InputFile>& inputs, std::FILE* err) {
    const bool from_stdin = std::string_view(path) == "-";
    const bool printed = add_section(path, in, sections, err);
    note_input(inputs, from_stdin ? in : nullptr, path, printed);
    return printed;
}

// Writes the whole script to `stream` and flushes it; false with errno set
// when any of it did not reach the file.
bool write_script(std::FILE* stream, const std::string& sections) {
    const std::string_view parts[] = {"begin\n", sections, "end\n"};
    for (const std::string_view part : parts) {
        if (std::fwrite(part.data(), 1, part.size(), stream) != part.size()) return false;
    }
    return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// An input named by -o is replaced whole, so that a failed write leaves it as
// it was; one whose section is missing from the script is not replaced at all.
int replace_input(const char* path, bool printed, const std::string& sections, std::FILE* err) {
    if (!printed) {
        std::fprintf(err, kErrOutputIsBadInput, path);
        return kStatusFailed;
    }
    if (replace_file(path, "begin\n" + sections + "end\n")) return kStatusOk;
    std::fprintf(err, kErrCantWrite, std::strerror(errno));
    return kStatusFailed;
}

// The script goes out only once every file has been read, so that -o may
// name one of them.
int print_script(const Options& options, const std::vector<InputFile>& inputs,
                 const std::string& sections, std::FILE* out, std::FILE* err) {
    std::FILE* stream = out;
    bool printed = false;
    if (options.output != nullptr && names_input(inputs, options.output, printed)) {
        return replace_input(options.output, printed, sections, err);
    }
    if (options.output != nullptr) {
        stream = std::fopen(options.output, "w");
        if (stream == nullptr) {
            std::fprintf(err, kErrCantOpenOutput, options.output, std::strerror(errno));
            return kStatusFailed;
        }
    }
    errno = 0;
    bool written = write_script(stream, sections);
    int reason = errno;
    if (stream != out && std::fclose(stream) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written) return kStatusOk;
    std::fprintf(err, kErrCantWrite, std::strerror(reason != 0 ? reason : EIO));
    return kStatusFailed;
}

} // namespace

int run_velkdump(int argc, const char* const* argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    Options options;
    if (const int status = parse_options(argc, argv, options, out, err); status >= 0) {
        return status;
    }
    std::string sections;
    std::vector<InputFile> inputs;
    int status = kStatusOk;
    for (const char* path : options.files) {
        if (!add_file(path, in, sections, inputs, err)) status = kStatusFailed;
    }
    // A script needs at least one section: with none, print nothing at all,
    // and leave the file of -o alone.
    if (sections.empty()) return status;
    const int written = print_script(options, inputs, sections, out, err);
    return written != kStatusOk ? written : status;
}
