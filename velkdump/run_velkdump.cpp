#include "velkdump/run_velkdump.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "resource/resource_file.h"
#include "script/script_text.h"
#include "velkdump/dump_sections.h"
#include "velkdump/dump_texts.h"
#include "velkdump/html_page.h"
#include "velkdump/output_file.h"
#include "velkdump/preview.h"

namespace {

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusFailed = 1;
inline constexpr int kStatusUsage = 2;
// Options without a short form.
inline constexpr int kOptionVersion = 256;
inline constexpr int kOptionPreview = 257;
inline constexpr int kOptionHtml = 258;
inline constexpr int kOptionColor = 259;

enum class Mode { script, preview, html };

struct Options {
    std::vector<const char*> files;
    const char* output = nullptr; // nullptr: standard output
    Mode mode = Mode::script;
    ColorChoice color = ColorChoice::AUTO;
};

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kOptionVersion},
    {"output", required_argument, nullptr, 'o'},
    {"preview", no_argument, nullptr, kOptionPreview},
    {"html", no_argument, nullptr, kOptionHtml},
    {"color", required_argument, nullptr, kOptionColor},
    {nullptr, 0, nullptr, 0},
};

// A wrong command line: the reason has been printed, one line; the usage is
// one --help away.
int usage_error(std::FILE* err) {
    cli_try_help(err, "velkdump");
    return kStatusUsage;
}

// --preview or --html; one run prints one of the two.
int take_mode(Mode mode, Options& options, std::FILE* err) {
    if (options.mode != Mode::script && options.mode != mode) {
        std::fputs(kErrTwoModes, err);
        return usage_error(err);
    }
    options.mode = mode;
    return -1;
}

int take_color(const char* value, Options& options, std::FILE* err) {
    if (!cli_take_color(value, options.color)) {
        std::fprintf(err, kErrColorChoice, value);
        return usage_error(err);
    }
    return -1;
}

// What --help and --version print is the result of the run: one that did not
// reach standard output fails it.
int print_info(const char* text, std::FILE* out, std::FILE* err) {
    if (cli_print_result(text, out)) return kStatusOk;
    std::fprintf(err, kErrCantWrite, std::strerror(errno != 0 ? errno : EIO));
    return kStatusFailed;
}

// velkdump does not tell an ambiguous option from an unknown one.
int wrong_option(char** args, std::FILE* err) {
    const Refusal refusal = cli_refusal('?', args, kLongOptions);
    switch (refusal.kind) {
    case RefusalKind::TAKES_NO_ARGUMENT:
        std::fprintf(err, kErrTakesNoArgument, refusal.option);
        break;
    case RefusalKind::UNKNOWN_LETTER: std::fprintf(err, kErrUnknownLetter, refusal.letter); break;
    default: std::fprintf(err, kErrUnknownOption, refusal.option); break;
    }
    return usage_error(err);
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
        case 'h': return print_info(kUsage, out, err);
        case kOptionVersion: {
            char version[64];
            cli_version_line("velkdump", version, sizeof version);
            return print_info(version, out, err);
        }
        case 'o': options.output = optarg; break;
        case kOptionPreview:
        case kOptionHtml:
            if (const int status =
                    take_mode(option == kOptionHtml ? Mode::html : Mode::preview, options, err);
                status >= 0)
                return status;
            break;
        case kOptionColor:
            if (const int status = take_color(optarg, options, err); status >= 0) return status;
            break;
        case ':':
            std::fprintf(err, kErrNeedsArgument, args[optind - 1],
                         optopt == 'o' ? "a file name" : "a colour choice");
            return usage_error(err);
        default: return wrong_option(args.data(), err);
        }
    }
    for (int i = optind; i < argc; ++i)
        options.files.push_back(args[i]);
    // As od and xxd do: no file is standard input.
    if (options.files.empty()) options.files.push_back("-");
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

// Appends the part of one named file in the run's mode: its section of the
// script, its preview or its part of the page; false after reporting why it
// has none.
bool add_section(const char* path, std::FILE* in, const Options& options, ColorDepth depth,
                 std::string& sections, std::FILE* err) {
    const bool from_stdin = std::string_view(path) == "-";
    const velkrc::LoadResult loaded = from_stdin ? velkrc::load_resource_stream(in, kStdinName)
                                                 : velkrc::load_resource_file(path);
    std::string error = loaded.error;
    if (loaded) {
        const char* shown = from_stdin ? kStdinName : path;
        switch (options.mode) {
        case Mode::script: {
            const std::string_view name =
                from_stdin ? stdin_file_name(loaded.file->kind) : base_name(path);
            if (dump_section(*loaded.file, name, sections, error)) return true;
            break;
        }
        case Mode::preview: {
            // A blank line between two files' previews.
            std::string part = sections.empty() ? "" : "\n";
            if (preview_file(*loaded.file, shown, depth, part, error)) {
                sections += part;
                return true;
            }
            break;
        }
        case Mode::html:
            if (html_file(*loaded.file, shown, sections, error)) return true;
            break;
        }
    }
    std::fprintf(err, kErrFileLine, error.c_str());
    return false;
}

// As add_section, noting the file among the inputs that -o may name.
bool add_file(const char* path, std::FILE* in, const Options& options, ColorDepth depth,
              std::string& sections, std::vector<InputFile>& inputs, std::FILE* err) {
    const bool from_stdin = std::string_view(path) == "-";
    const bool printed = add_section(path, in, options, depth, sections, err);
    note_input(inputs, from_stdin ? in : nullptr, path, printed);
    return printed;
}

// Colour as velkc colours: on request, or on a terminal unless NO_COLOR is
// set; 24 bits where the terminal says it takes them.
ColorDepth color_depth(const Options& options, std::FILE* out) {
    if (options.mode != Mode::preview || options.color == ColorChoice::NEVER)
        return ColorDepth::none;
    // Only standard output may be a terminal: a file of -o is none.
    if (!cli_color_on(options.color, options.output != nullptr ? nullptr : out))
        return ColorDepth::none;
    const char* colorterm = std::getenv("COLORTERM");
    const bool truecolor = colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 ||
                                                    std::strcmp(colorterm, "24bit") == 0);
    return truecolor ? ColorDepth::truecolor : ColorDepth::xterm256;
}

// The whole text of the run: the script, the previews or the page.
std::string whole_text(const Options& options, const std::string& sections) {
    switch (options.mode) {
    case Mode::script: break;
    case Mode::preview: return sections;
    case Mode::html: {
        std::string title = "velkdump:";
        for (const char* path : options.files) {
            title += ' ';
            title += std::string_view(path) == "-" ? kStdinName : path;
        }
        return html_page(title, sections);
    }
    }
    return "begin\n" + sections + "end\n";
}

// Writes the whole text to `stream` and flushes it; false with errno set
// when any of it did not reach the file.
bool write_script(std::FILE* stream, const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return false;
    return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// An input named by -o is replaced whole, so that a failed write leaves it as
// it was; one whose section is missing from the script is not replaced at all.
int replace_input(const char* path, bool printed, const std::string& text, std::FILE* err) {
    if (!printed) {
        std::fprintf(err, kErrOutputIsBadInput, path);
        return kStatusFailed;
    }
    if (replace_file(path, text)) return kStatusOk;
    std::fprintf(err, kErrCantWrite, std::strerror(errno));
    return kStatusFailed;
}

// The script goes out only once every file has been read, so that -o may
// name one of them.
int print_script(const Options& options, const std::vector<InputFile>& inputs,
                 const std::string& text, std::FILE* out, std::FILE* err) {
    std::FILE* stream = out;
    bool printed = false;
    if (options.output != nullptr && names_input(inputs, options.output, printed)) {
        return replace_input(options.output, printed, text, err);
    }
    if (options.output != nullptr) {
        stream = std::fopen(options.output, "w");
        if (stream == nullptr) {
            std::fprintf(err, kErrCantOpenOutput, options.output, std::strerror(errno));
            return kStatusFailed;
        }
    }
    errno = 0;
    bool written = write_script(stream, text);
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
    const ColorDepth depth = color_depth(options, out);
    for (const char* path : options.files) {
        if (!add_file(path, in, options, depth, sections, inputs, err)) status = kStatusFailed;
    }
    // A script needs at least one section: with none, print nothing at all,
    // and leave the file of -o alone.
    if (sections.empty()) return status;
    const int written = print_script(options, inputs, whole_text(options, sections), out, err);
    return written != kStatusOk ? written : status;
}
